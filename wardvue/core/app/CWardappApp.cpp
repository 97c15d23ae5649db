#include "app/CWardappApp.h"

#include <winsock2.h>
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "account/COperatorAccount.h"
#include "app/AppGlobals.h"
#include "app/AppHelpers.h"
#include "app/ClientMessages.h"
#include "app/ClientMessageBox.h"
#include "app/CrashDumpFilter.h"
#include "app/RecordFileCheck.h"
#include "app/StartupLogin.h"
#include "app/CWardappDoc.h"
#include "frame/CMainFrame.h"
#include "frame/FramePanes.h"
#include "mfc/app/CCommandLineInfo.h"
#include "mfc/docview/CDocTemplate.h"
#include "helpers/ClientHelpers.h"
#include "language/SeriesNames.h"
#include "mfc/core/TextEdge.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "panes/PaneLinks.h"
#include "devices/storage/CRecordIndex.h"
#include "res/resource.h"
#include "settings/IniSettings.h"
#include "settings/SystemSettings.h"
#include "seams/Launcher.h"
#include "thread/LateThreadReport.h"

namespace {

// One client per desktop: the second start finds the first through this name.
constexpr char kInstanceMutex[] = "_Wardvue_@tavi";
// The device API's discovery group, port and its third start-up value.
constexpr char kDiscoveryAddress[] = "239.255.255.250";
constexpr unsigned kDiscoveryPort = 8002;
constexpr unsigned kDiscoveryValue = 10;

bool FileExists(const CString& path) {
  const DWORD attributes = GetFileAttributesW(AfxWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const CString& path) {
  const DWORD attributes = GetFileAttributesW(AfxWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void RaiseThreadPriority() {
  if (!SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST)) {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
  }
}

// The box start-up ends with: no owner, information icon.
void StartupFailure(const char* key, const CString& caption) {
  const char* text = g_language.GetText(key);
  ClientMessageBox(nullptr, text ? text : "", caption, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

CWardappApp::CWardappApp() : CWinApp("Wardvue") {}

CMainFrame* CWardappApp::MainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

BOOL CWardappApp::InitInstance() {
  RaiseThreadPriority();
  Gdiplus::GdiplusStartupInput gdiplus;
  Gdiplus::GdiplusStartup(&gdiplusToken_, &gdiplus, nullptr);
  AfxEnableControlContainer();
  SetUnhandledExceptionFilter(CrashDumpFilter);

  CPublicSet::Init();
  CPublicSet::g_pSchSet = g_scheduleTables;
  InitDataDirectory();
  if (!FolderExists(g_baseFolder)) CreateDirectoryW(AfxWide(g_baseFolder).c_str(), nullptr);

  if (!InitSystem()) return FALSE;

  unsigned char frameRates[4] = {};
  MjpegOptionBytes(frameRates);
  char address[sizeof kDiscoveryAddress];
  memcpy(address, kDiscoveryAddress, sizeof address);
  CTRXM_SDKSet::Init(address, kDiscoveryPort, kDiscoveryValue, frameRates);

  InterlockedExchange(&g_startingCount, 0);
  if (!g_batchEvent) g_batchEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DisableXvidStatusDisplay();

  if (!CreateMainWindow()) return FALSE;
  RecordFolderToProfile();
  MainFrame()->m_lastLoginTick = GetTickCount();
  StartPanesWork();
  // Files the store will not write are named once, over the frame the operator now sees.
  ReportUnreadableRecordFiles(MainFrame()->m_hWnd);
  return TRUE;
}

BOOL CWardappApp::InitSystem() {
  SetRegistryKey("Tiborv");
  GetAppDirectory(g_appDir);

  g_language.SetPrefix('#');
  g_language.Load(g_appDir, "LangWard.ini", IDR_BUILTIN_LANGUAGE, 2);
  LoadSeriesNames(g_language);

  const CString title = LoadTranslatedString(IDS_APP_TITLE);
  if (!ClaimSingleInstance(title)) return FALSE;
  g_appTitle = title;
  g_loginTitle = LoadTranslatedString(IDS_LOGIN_TITLE) + "-" + title;

  AddFirewallException(g_appDir + m_pszExeName + ".exe", "");
  const CString caption = LoadTranslatedString(IDS_INFORMATION);

  if (!CPublicSet::m_pdbMutex) CPublicSet::m_pdbMutex = new DB_HMUTEX;
  if (!LoadSystemSettings()) {
    StartupFailure("#0240", caption);
    return FALSE;
  }
  if (!InitWinsock()) {
    StartupFailure("#0241", caption);
    return FALSE;
  }
  winsockStarted_ = true;

  const CString iniPath = g_appDir + "Wardvue.ini";
  if (FileExists(iniPath)) LoadIniSettings(iniPath);

  // The login at start when asked for; a station that locks itself but has no account yet
  // logs in too, where the operator sets the password, or the lock could never be ended.
  const bool loginAtStart =
      g_enableAuthen && (g_startAuthen || !COperatorAccount(DeviceParamPath(), g_legacyWord).Exists());
  if (loginAtStart && !RunStartupLogin()) return FALSE;
  return TRUE;
}

BOOL CWardappApp::ClaimSingleInstance(const CString& title) {
  instanceMutex_ = CreateMutexA(nullptr, TRUE, kInstanceMutex);
  if (GetLastError() != ERROR_ALREADY_EXISTS) return TRUE;
  CloseHandle(instanceMutex_);
  instanceMutex_ = nullptr;
  const HWND first = FindWindowByTitle(title);
  if (!first) return TRUE;
  if (IsIconic(first)) ShowWindow(first, SW_RESTORE);
  return FALSE;
}

BOOL CWardappApp::CreateMainWindow() {
  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CWardappDoc), RUNTIME_CLASS(CMainFrame),
                                        VideoViewClass()));
  CCommandLineInfo commandLine;
  ParseCommandLine(commandLine);
  if (!ProcessShellCommand(commandLine) || !MainFrame()) return FALSE;
  CMainFrame* frame = MainFrame();
  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->UpdateWindow();
  frame->SetWindowText(MainWindowTitle());
  return TRUE;
}

void CWardappApp::RecordFolderToProfile() {
  const CString folder = RecordFolder(g_settings.file_path);
  g_recordIndex.StartLoad(folder);
  WriteProfileString("Settings", "dataPath", folder);
}

void CWardappApp::StartPanesWork() {
  if (g_autoCruise) SendToPtzPane(UM_START_CRUISE, 0, 0);
  if (g_settings.CtrlBit & CTRL_START_ALL) SendToDeviceListPane(UM_START_ALL_DEVICES, 0, 0);
}

int CWardappApp::ExitInstance() {
  if (winsockStarted_) WSACleanup();
  winsockStarted_ = false;
  // A thread of the client that did not end in time may still take the record files' locks
  // or wait on the batch event: they stay with it.
  if (wvthread::LateThreadCount() > 0) return CWinApp::ExitInstance();
  if (g_batchEvent) {
    ResetEvent(g_batchEvent);
    CloseHandle(g_batchEvent);
    g_batchEvent = nullptr;
  }
  delete CPublicSet::m_pdbMutex;
  CPublicSet::m_pdbMutex = nullptr;
  return CWinApp::ExitInstance();
}

BOOL CWardappApp::PreTranslateMessage(MSG* msg) {
  CMainFrame* frame = MainFrame();
  const bool locked = frame && frame->IsLocked();
  if (msg->message == WM_KEYDOWN && !locked && frame) {
    if (msg->wParam == VK_SPACE && GetForegroundWindow() == frame->m_hWnd) {
      frame->ToggleDockPanel();
      return TRUE;
    }
    if (msg->wParam == VK_F1) {
      // The help file of the program folder, never one of the current folder.
      seams::LaunchShellOpen("open", g_appDir + "Wardvue.chm", SW_SHOWNORMAL);
    }
  }
  // A press on the docked panel's frame goes to the panel as its auto-hide button's.
  if (msg->message == WM_NCLBUTTONDOWN && frame && msg->hwnd && msg->hwnd == frame->DockPanelWindow()) {
    ::SendMessageW(msg->hwnd, WM_NCLBUTTONDOWN, CSizingControlBar::kHitAutoHide, msg->lParam);
    return TRUE;
  }
  return CWinApp::PreTranslateMessage(msg);
}
