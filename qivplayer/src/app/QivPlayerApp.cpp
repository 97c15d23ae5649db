#include "app/QivPlayerApp.h"

#include <objbase.h>

#include "app/AboutDialog.h"
#include "app/MainFrame.h"
#include "app/PlayerLang.h"
#include "app/PlayerSdk.h"
#include "app/QivPlayerDoc.h"
#include "playback/PaneOpenJob.h"
#include "res/Resource.h"
#include "views/QivPlayerView.h"

BEGIN_MESSAGE_MAP(CQivPlayerApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, &CQivPlayerApp::OnAppAbout)
  ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
END_MESSAGE_MAP()

namespace {

// How long the program, its window gone, lets opens that outlived their panes finish.
constexpr DWORD kLateOpensExitMs = 10000;

bool OpensForReading(const wchar_t* name) {
  HANDLE file = ::CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

}  // namespace

CQivPlayerApp::CQivPlayerApp() : CWinApp("QivPlayer") {}

BOOL CQivPlayerApp::InitInstance() {
  AfxEnableControlContainer();
  m_comStarted = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  Enable3dControls();
  SetRegistryKey("QivPlayer");
  LoadStdProfileSettings(4);
  StartPlayerSdk();
  ::InitializeCriticalSection(&m_openLock);
  m_lockMade = true;
  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQivPlayerDoc),
                                        RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CQivPlayerView)));
  ChooseLanguage();
  // The command line (the main client passes the record folder) is not read.
  CCommandLineInfo command;
  if (!ProcessShellCommand(command) || !m_pMainWnd) return FALSE;
  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

int CQivPlayerApp::ExitInstance() {
  // The window has gone; opens that outlived their panes finish (within the bound) before the
  // device SDK and COM end under them.
  WaitForLateOpens(kLateOpensExitMs);
  if (m_lockMade) ::DeleteCriticalSection(&m_openLock);
  m_lockMade = false;
  StopPlayerSdk();
  if (m_comStarted) ::CoUninitialize();
  m_comStarted = false;
  return CWinApp::ExitInstance();
}

void CQivPlayerApp::ChooseLanguage() {
  if (OpensForReading(L"QivPlayer_cn.ini")) {
    g_playerLang.SetLanguage(CPlayerLang::kChinese);
  } else if (OpensForReading(L"QivPlayer_en.ini")) {
    g_playerLang.SetLanguage(CPlayerLang::kEnglish);
  } else {
    g_playerLang.SetLanguage(CPlayerLang::kChinese);
  }
}

void CQivPlayerApp::OnAppAbout() {
  CAboutDialog about;
  about.DoModal();
}
