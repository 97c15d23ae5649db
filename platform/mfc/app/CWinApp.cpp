/*
 * Carries the application object from construction through start-up, message loop and exit, and
 * stores its settings. The constructor registers the object in g_app, and AfxWinMain then drives
 * it through AfxWinInit, InitApplication, InitInstance and Run. SetNames supplies the default
 * names, and the profile methods call it first while no profile name is set. They use the registry
 * under HKEY_CURRENT_USER once a non-empty registry key is set, and a private profile file
 * otherwise. The recent file list is loaded by LoadStdProfileSettings, changed in memory by
 * AddToRecentFileList and written back by ExitInstance.
 */
#include "mfc/app/CWinApp.h"

#include <cstdlib>

#include "mfc/core/AfxState.h"
#include "mfc/window/CWnd.h"
#include "mfc/app/MessageBoxSeam.h"
#include "mfc/app/ResourceChain.h"
#include "mfc/core/TextEdge.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {
CWinApp* g_app = nullptr;
}  // namespace

CWinApp::CWinApp(const char* appName) {
  if (appName) {
    m_appName = appName;
    // Points into m_appName, so whoever reassigns that string must set this pointer again, as
    // SetNames does.
    m_pszAppName = m_appName;
  }
  g_app = this;
  // The application is the thread object of the thread that built it (the main thread).
  AfxGetThreadState().thread = this;
  m_nThreadID = ::GetCurrentThreadId();
  m_bAutoDelete = FALSE;
}

CWinApp::~CWinApp() {
  // Runs while g_app still names this object, so AfxGetApp keeps answering during the deletion.
  DeleteDocTemplates();
  // Another application object built later has replaced g_app, and its registration must survive
  // this destructor.
  if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

// Prefers the calling thread's own main window and falls back to the application's, so a thread
// without a window still gets an answer.
CWnd* AfxGetMainWnd() {
  if (CWinThread* thread = AfxGetThread()) {
    if (CWnd* window = thread->GetMainWnd()) return window;
  }
  return g_app ? g_app->m_pMainWnd : nullptr;
}

const char* AfxGetAppName() { return g_app ? g_app->m_pszAppName : ""; }

// Fills only the names that are still null, apart from the executable name, so an application or
// profile name set earlier is kept. For C:\Tools\Edit.exe the executable name becomes Edit and the
// default profile Edit.INI.
void CWinApp::SetNames() {
  wchar_t path[MAX_PATH] = L"";
  ::GetModuleFileNameW(m_hInstance, path, MAX_PATH);
  CString exe = AfxUtf8(path);
  exe = exe.Mid(exe.ReverseFind('\\') + 1);
  const int dot = exe.ReverseFind('.');
  // A dot in first place is part of the name, not the start of an extension; cutting there would
  // leave an empty name.
  if (dot > 0) exe = exe.Left(dot);
  m_exeName = exe;
  m_pszExeName = m_exeName;
  if (!m_pszAppName) {
    CString title;
    // The title resource comes first, with the executable name as the fallback.
    m_appName = title.LoadString(AFX_IDS_APP_TITLE) ? title : m_exeName;
    m_pszAppName = m_appName;
  }
  if (!m_pszProfileName) {
    m_profileName = m_exeName + ".INI";
    m_pszProfileName = m_profileName;
  }
}

BOOL AfxWinInit(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  app->m_hInstance = instance ? instance : AfxGetInstanceHandle();
  app->m_hPrevInstance = previous;
  app->m_lpCmdLine = commandLine;
  app->m_nCmdShow = show;
  AfxInitCommonControlsOnce();
  return TRUE;
}

BOOL CWinApp::InitApplication() {
  SetNames();
  return TRUE;
}

// Returns -1 when there is no application object or an early step fails. When InitInstance returns
// false the message loop is skipped, but any main window is destroyed and ExitInstance still runs
// and supplies the exit code.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  CWinApp* app = AfxGetApp();
  if (!app || !AfxWinInit(instance, previous, commandLine, show)) return -1;
  if (!app->InitApplication()) return -1;
  if (!app->InitInstance()) {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    return app->ExitInstance();
  }
  return app->Run();
}

int CWinApp::Run() {
  // A program that made no main window has nothing to wait for.
  if (!m_pMainWnd) ::PostQuitMessage(0);
  return CWinThread::Run();
}

int CWinApp::ExitInstance() {
  if (m_maxRecentFiles > 0) {
    // Goes over every slot, not just the used ones: with a maximum of 4 and 2 files, File1 and
    // File2 are written and a null value deletes File3 and File4, so old entries do not come back
    // at the next start.
    for (int i = 0; i < static_cast<int>(m_maxRecentFiles); ++i) {
      char entry[16];
      wsprintfA(entry, "File%d", i + 1);
      WriteProfileString("Recent File List", entry,
                         i < m_recentFiles.GetSize() ? static_cast<const char*>(m_recentFiles[i]) : nullptr);
    }
  }
  return CWinThread::ExitInstance();
}

int CWinApp::DoMessageBox(const char* prompt, UINT type, UINT) {
  HWND owner = nullptr;
  if (CWnd* mainWindow = AfxGetMainWnd()) {
    // The last active popup may be a dialog over the main window; owning the box by it keeps the
    // box in front of that dialog.
    if (mainWindow->m_hWnd) owner = ::GetLastActivePopup(mainWindow->m_hWnd);
  }
  return AfxShowMessageBox(owner, prompt, m_pszAppName ? m_pszAppName : "", type);
}

// --- Profile -------------------------------------------------------------------------------
void CWinApp::SetRegistryKey(const char* company) {
  // SetNames must run first, because the profile name below is taken from the application name,
  // which may not be set yet.
  if (!m_pszExeName) SetNames();
  m_registryKey = company ? company : "";
  m_pszRegistryKey = m_registryKey;
  m_profileName = m_pszAppName ? m_pszAppName : "";
  m_pszProfileName = m_profileName;
}

// A string that fails to load leaves company empty, and the profile methods treat an empty
// registry key as none.
void CWinApp::SetRegistryKey(UINT companyStringId) {
  CString company;
  company.LoadString(companyStringId);
  SetRegistryKey(company);
}

// Opens Software\<registry key>\<profile name>\<section> for the current user. With create set,
// missing levels are made and the key is writable; otherwise it is read-only and null is returned
// if it does not exist. The caller must close the key.
HKEY CWinApp::OpenSectionKey(const char* section, bool create) {
  CString path = "Software\\";
  path += m_pszRegistryKey;
  path += "\\";
  path += m_pszProfileName;
  path += "\\";
  path += section;
  const std::wstring widePath = AfxWide(path);
  HKEY key = nullptr;
  const LONG status =
      create ? ::RegCreateKeyExW(HKEY_CURRENT_USER, widePath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
             : ::RegOpenKeyExW(HKEY_CURRENT_USER, widePath.c_str(), 0, KEY_READ, &key);
  return status == ERROR_SUCCESS ? key : nullptr;
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* fallback) {
  if (!m_pszProfileName) SetNames();
  if (m_pszRegistryKey && *m_pszRegistryKey) {
    HKEY key = OpenSectionKey(section, false);
    if (!key) return fallback ? fallback : "";
    wchar_t value[2048] = L"";
    DWORD type = 0;
    // Holds back one wchar_t for the terminator set below, since registry strings need not be
    // stored with one. At most 4094 bytes are read, so the highest index written is 2047. Longer
    // values make the query fail and yield the fallback.
    DWORD size = sizeof value - sizeof(wchar_t);
    const LONG status = ::RegQueryValueExW(key, AfxWide(entry).c_str(), nullptr, &type,
                                           reinterpret_cast<BYTE*>(value), &size);
    ::RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return fallback ? fallback : "";
    value[size / sizeof(wchar_t)] = L'\0';
    return AfxUtf8(value);
  }
  wchar_t value[2048] = L"";
  ::GetPrivateProfileStringW(AfxWide(section).c_str(), AfxWide(entry).c_str(),
                             AfxWide(fallback).c_str(), value, 2048,
                             AfxWide(m_pszProfileName).c_str());
  return AfxUtf8(value);
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
  if (!m_pszProfileName) SetNames();
  if (m_pszRegistryKey && *m_pszRegistryKey) {
    HKEY key = OpenSectionKey(section, true);
    if (!key) return FALSE;
    LONG status;
    const std::wstring name = AfxWide(entry);
    if (!value) {
      status = ::RegDeleteValueW(key, name.c_str());
      // Deleting an entry that was never there counts as success, so clearing unused slots is
      // harmless.
      if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
    } else {
      const std::wstring wide = AfxWide(value);
      // The size is in bytes and includes the terminator: a two-character text is stored as 6
      // bytes.
      status = ::RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                                static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    }
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS;
  }
  return ::WritePrivateProfileStringW(AfxWide(section).c_str(), AfxWide(entry).c_str(),
                                      value ? AfxWide(value).c_str() : nullptr,
                                      AfxWide(m_pszProfileName).c_str());
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int fallback) {
  if (!m_pszProfileName) SetNames();
  if (m_pszRegistryKey && *m_pszRegistryKey) {
    HKEY key = OpenSectionKey(section, false);
    if (!key) return static_cast<UINT>(fallback);
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    const LONG status = ::RegQueryValueExW(key, AfxWide(entry).c_str(), nullptr, &type,
                                           reinterpret_cast<BYTE*>(&value), &size);
    ::RegCloseKey(key);
    // A value of another type, such as a string, gives the fallback instead of reinterpreted
    // bytes.
    return status == ERROR_SUCCESS && type == REG_DWORD ? value : static_cast<UINT>(fallback);
  }
  return ::GetPrivateProfileIntW(AfxWide(section).c_str(), AfxWide(entry).c_str(), fallback,
                                 AfxWide(m_pszProfileName).c_str());
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
  if (!m_pszProfileName) SetNames();
  if (m_pszRegistryKey && *m_pszRegistryKey) {
    HKEY key = OpenSectionKey(section, true);
    if (!key) return FALSE;
    const DWORD number = static_cast<DWORD>(value);
    const LONG status = ::RegSetValueExW(key, AfxWide(entry).c_str(), 0, REG_DWORD,
                                         reinterpret_cast<const BYTE*>(&number), sizeof number);
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS;
  }
  // The profile file holds only text, so the number is written in decimal, which
  // GetPrivateProfileIntW parses back.
  char text[16];
  wsprintfA(text, "%d", value);
  return WriteProfileString(section, entry, text);
}

// On success the caller owns the block and must free it with delete[]; on failure the outputs stay
// null and 0. The registry holds raw bytes, while the profile file holds the two hex digits per
// byte that WriteProfileBinary produces.
BOOL CWinApp::GetProfileBinary(const char* section, const char* entry, BYTE** data, UINT* bytes) {
  if (!data || !bytes) return FALSE;
  *data = nullptr;
  *bytes = 0;
  if (!m_pszProfileName) SetNames();
  if (m_pszRegistryKey && *m_pszRegistryKey) {
    HKEY key = OpenSectionKey(section, false);
    if (!key) return FALSE;
    const std::wstring name = AfxWide(entry);
    DWORD type = 0;
    DWORD size = 0;
    LONG status = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
    if (status == ERROR_SUCCESS && type == REG_BINARY) {
      // An empty value still gets a one-byte block, because the result below is judged by the
      // pointer being non-null.
      BYTE* block = new BYTE[size ? size : 1];
      status = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, block, &size);
      if (status == ERROR_SUCCESS) {
        *data = block;
        *bytes = size;
      } else {
        delete[] block;
      }
    }
    ::RegCloseKey(key);
    return *data != nullptr;
  }
  const CString text = GetProfileString(section, entry, "");
  const int length = text.GetLength();
  // Each byte takes exactly two digits, so an odd length cannot be valid. Empty text also means a
  // missing entry.
  if (length == 0 || length % 2 != 0) return FALSE;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  const char* digits = text;
  BYTE* block = new BYTE[length / 2];
  for (int i = 0; i < length / 2; ++i) {
    const int high = nibble(digits[2 * i]);
    const int low = nibble(digits[2 * i + 1]);
    if (high < 0 || low < 0) {  // not a value this layer wrote
      delete[] block;
      return FALSE;
    }
    // The first digit is the high half: "4F" gives 4 << 4 | 15, which is 79.
    block[i] = static_cast<BYTE>(high << 4 | low);
  }
  *data = block;
  *bytes = static_cast<UINT>(length / 2);
  return TRUE;
}

BOOL CWinApp::WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT bytes) {
  if (!data && bytes) return FALSE;
  if (!m_pszProfileName) SetNames();
  if (m_pszRegistryKey && *m_pszRegistryKey) {
    HKEY key = OpenSectionKey(section, true);
    if (!key) return FALSE;
    const LONG status = ::RegSetValueExW(key, AfxWide(entry).c_str(), 0, REG_BINARY, data, bytes);
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS;
  }
  static const char kDigits[] = "0123456789ABCDEF";
  CString text;
  for (UINT i = 0; i < bytes; ++i) {
    // High digit first, to match the reader: byte 79 becomes "4F".
    const char pair[3] = {kDigits[data[i] >> 4], kDigits[data[i] & 15], 0};
    text += pair;
  }
  return WriteProfileString(section, entry, text);
}

void CWinApp::LoadStdProfileSettings(UINT maxFiles) {
  m_maxRecentFiles = maxFiles;
  m_recentFiles.RemoveAll();
  for (UINT i = 0; i < maxFiles; ++i) {
    char entry[16];
    wsprintfA(entry, "File%u", i + 1);
    const CString path = GetProfileString("Recent File List", entry, "");
    // Empty slots are skipped, so the files close up: with only File1 and File3 stored, the list
    // has two entries.
    if (!path.IsEmpty()) m_recentFiles.Add(path);
  }
}

void CWinApp::AddToRecentFileList(const char* path) {
  if (!path || !*path || m_maxRecentFiles == 0) return;
  // Removes an earlier mention, ignoring case, so that the file moves to the front instead of
  // appearing twice. Adding b to A, B, C gives b, A, C.
  for (int i = 0; i < m_recentFiles.GetSize(); ++i) {
    if (m_recentFiles[i].CompareNoCase(path) == 0) {
      m_recentFiles.RemoveAt(i);
      break;
    }
  }
  m_recentFiles.InsertAt(0, path);
  // Drops the oldest entries from the end until the list fits the maximum.
  while (m_recentFiles.GetSize() > static_cast<int>(m_maxRecentFiles)) {
    m_recentFiles.RemoveAt(m_recentFiles.GetSize() - 1);
  }
}

// --- Resources -----------------------------------------------------------------------------
HICON CWinApp::LoadIcon(UINT id) const {
  // The lookup uses the group type because an icon id names a group of images, from which
  // LoadIconW picks the fitting one.
  return ::LoadIconW(AfxFindResourceHandle(id, RT_GROUP_ICON), MAKEINTRESOURCEW(id));
}
HCURSOR CWinApp::LoadCursor(UINT id) const {
  return ::LoadCursorW(AfxFindResourceHandle(id, RT_GROUP_CURSOR), MAKEINTRESOURCEW(id));
}
// A null module makes Windows look among its own predefined cursors, such as IDC_ARROW.
HCURSOR CWinApp::LoadStandardCursor(LPCWSTR id) const { return ::LoadCursorW(nullptr, id); }
HICON CWinApp::LoadStandardIcon(LPCWSTR id) const { return ::LoadIconW(nullptr, id); }

void CWinApp::OnAppExit() {
  // Sends WM_CLOSE rather than destroying the window, so leaving by command takes the same path as
  // closing the window and its handler can still refuse.
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}
