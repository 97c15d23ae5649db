/*
 * Fills in the About box as it opens: version line first, then the title and window texts through
 * g_language.
 */
#include "app/CAboutDlg.h"

#include "app/AppGlobals.h"
#include "res/resource.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CString version;
  version.LoadString(IDS_ABOUT_VERSION);
  SetDlgItemText(IDC_ABOUT_VERSION, version + g_versionText);
  // A null translation leaves the title unchanged at this step.
  if (const char* title = g_language.GetText("#0376")) SetWindowText(title);
  g_language.TranslateWindow(m_hWnd, FALSE);
  return TRUE;
}
