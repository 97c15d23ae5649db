#include "frame/CMainFrame.h"

#include "app/AppGlobals.h"
#include "app/CAboutDlg.h"
#include "app/ClientMessages.h"
#include "mfc/gdi/CMenu.h"
#include "mfc/app/CWinApp.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CMainFrame, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SYSCOMMAND()
  ON_MESSAGE(UM_TRAY_NOTIFY, &CMainFrame::OnTrayNotification)
END_MESSAGE_MAP()

BOOL CMainFrame::CreateFrame(const char* title) {
  const HICON icon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
  const CString windowClass =
      AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                          icon);
  return CreateEx(0, windowClass, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr);
}

int CMainFrame::OnCreate(LPCREATESTRUCTA createStruct) {
  if (CWnd::OnCreate(createStruct) == -1) return -1;
  if (CMenu* systemMenu = GetSystemMenu(FALSE)) {
    systemMenu->AppendMenu(MF_SEPARATOR, 0, static_cast<const char*>(nullptr));
    const char* about = g_language.GetText("#0376");
    systemMenu->AppendMenu(MF_STRING, kAboutCommand, about ? about : "About Wardvue");
  }
  tray_.Create(m_hWnd, IDR_MAINFRAME, UM_TRAY_NOTIFY, AfxGetApp()->LoadIcon(IDR_MAINFRAME), MainWindowTitle());
  return 0;
}

void CMainFrame::OnDestroy() {
  tray_.RemoveIcon();
  CWnd::OnDestroy();
}

void CMainFrame::OnSysCommand(UINT id, LPARAM lParam) {
  if ((id & 0xFFF0) == kAboutCommand) {
    CAboutDlg about(this);
    about.DoModal();
    return;
  }
  CWnd::OnSysCommand(id, lParam);
  // Minimised, the station lives in the notification area only.
  if ((id & 0xFFF0) == SC_MINIMIZE) ShowWindow(SW_HIDE);
}

LRESULT CMainFrame::OnTrayNotification(WPARAM wParam, LPARAM lParam) {
  return tray_.OnTrayNotification(wParam, lParam);
}

void CMainFrame::PostNcDestroy() { delete this; }
