#pragma once
// The application: one object per program, built before the program starts (a global), run by
// AfxWinMain (the WinMain of the wvmfcmain library): InitApplication, InitInstance, then Run
// until the main window closes; ExitInstance gives the program's exit code. A dialog-based
// program runs its dialog modally in InitInstance and returns FALSE.
//
// Profile: SetRegistryKey keeps the profile under HKCU\Software\<key>\<application>; without it
// the profile is the INI file <application>.INI. Texts are UTF-8.
#include <windows.h>

#include <vector>

#include "mfc/core/CString.h"
#include "mfc/core/CStringArray.h"
#include "mfc/app/CWinThread.h"
#include "mfc/WvMfcApi.h"

class CCommandLineInfo;
class CDocTemplate;
class CDocument;

class WVMFC_API CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

 public:
  explicit CWinApp(const char* appName = nullptr);
  // Deletes the document templates (and so their documents and frames).
  ~CWinApp() override;

  const char* m_pszAppName = nullptr;
  const char* m_pszExeName = nullptr;
  const char* m_pszRegistryKey = nullptr;
  const char* m_pszProfileName = nullptr;
  HINSTANCE m_hInstance = nullptr;
  HINSTANCE m_hPrevInstance = nullptr;
  char* m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;

  virtual BOOL InitApplication();
  int ExitInstance() override;
  int Run() override;
  virtual int DoMessageBox(const char* prompt, UINT type, UINT helpId);

  // --- Profile -----------------------------------------------------------------------------
  void SetRegistryKey(const char* company);
  void SetRegistryKey(UINT companyStringId);
  // Reads the recent-file list (at most maxFiles entries) from the profile.
  void LoadStdProfileSettings(UINT maxFiles = 4);
  CString GetProfileString(const char* section, const char* entry, const char* fallback = nullptr);
  BOOL WriteProfileString(const char* section, const char* entry, const char* value);
  UINT GetProfileInt(const char* section, const char* entry, int fallback);
  BOOL WriteProfileInt(const char* section, const char* entry, int value);
  // A binary value: in the registry as REG_BINARY, in an INI file as hexadecimal text. On
  // success *data is a new[] block of *bytes bytes that the caller deletes (delete[]).
  BOOL GetProfileBinary(const char* section, const char* entry, BYTE** data, UINT* bytes);
  BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT bytes);
  virtual void AddToRecentFileList(const char* path);
  const CStringArray& RecentFiles() const { return m_recentFiles; }

  void OnAppExit();

  // --- Documents ---------------------------------------------------------------------------
  void AddDocTemplate(CDocTemplate* docTemplate);
  int GetDocTemplateCount() const { return static_cast<int>(m_templates.size()); }
  CDocTemplate* GetDocTemplate(int index) const;
  virtual CDocument* OpenDocumentFile(const char* path);
  void ParseCommandLine(CCommandLineInfo& info);
  BOOL ProcessShellCommand(CCommandLineInfo& info);
  // Commands the program's map may route here (ID_FILE_NEW, ID_FILE_OPEN, ID_APP_EXIT).
  void OnFileNew();
  // Asks for a file (CFileDialog, so scriptable) and opens it as the document.
  void OnFileOpen();

  // --- Resources ---------------------------------------------------------------------------
  HICON LoadIcon(UINT id) const;
  HCURSOR LoadCursor(UINT id) const;
  HCURSOR LoadStandardCursor(LPCWSTR id) const;
  HICON LoadStandardIcon(LPCWSTR id) const;
  void Enable3dControls() {}

 protected:
  std::vector<CDocTemplate*> m_templates;
  CStringArray m_recentFiles;
  UINT m_maxRecentFiles = 0;

 private:
  void SetNames();
  void DeleteDocTemplates();
  HKEY OpenSectionKey(const char* section, bool create);
  CString m_appName;
  CString m_exeName;
  CString m_registryKey;
  CString m_profileName;
};

WVMFC_API CWinApp* AfxGetApp();
WVMFC_API CWnd* AfxGetMainWnd();
WVMFC_API const char* AfxGetAppName();
// Keeps the program's instance, command line and show command in the application object.
WVMFC_API BOOL AfxWinInit(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
// The program's start: the application object's InitApplication, InitInstance and Run.
WVMFC_API int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
// Nothing to do here: the layer hosts no controls that need a container.
inline void AfxEnableControlContainer() {}
