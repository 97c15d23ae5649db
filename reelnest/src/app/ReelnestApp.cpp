/*
 * Starts Winsock, then runs the whole program inside one modal dialog; InitInstance returns FALSE
 * on each path, so the process ends once the dialog closes.
 */
#include "app/ReelnestApp.h"

#include <winsock2.h>

#include "dialog/ReelnestDlg.h"

CReelnestApp::CReelnestApp() : CWinApp("Reelnest") {}

BOOL CReelnestApp::InitInstance() {
  AfxEnableControlContainer();
  WSADATA data;
  const bool started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  if (!started || data.wVersion != MAKEWORD(2, 2)) {
    if (started) WSACleanup();
    AfxMessageBox("", MB_OK | MB_ICONINFORMATION);
    return FALSE;
  }
  Enable3dControls();
  CReelnestDlg dialog(m_lang);
  m_pMainWnd = &dialog;
  dialog.DoModal();
  // The dialog is a local object, so the pointer is cleared before it is destroyed.
  m_pMainWnd = nullptr;
  // The application never runs a message loop of its own.
  return FALSE;
}
