/*
 * Compares the two typed passwords, has COperatorAccount store the new one and lets OnOK close the
 * dialog only when that succeeded. The caller sets m_userName and m_firstPassword before DoModal,
 * because OnInitDialog hides the old password field by that flag and OnOK chooses between setting
 * and changing by it. A refusal by the account disables OK and starts a timer; until OnTimer
 * enables OK again, both OnOK and PreTranslateMessage turn an attempt away.
 */
#include "login/CChangePasswordDlg.h"

#include "account/COperatorAccount.h"
#include "app/AppGlobals.h"
#include "login/LoginText.h"
#include "res/resource.h"
#include "settings/IniSettings.h"
#include "settings/SystemSettings.h"

BEGIN_MESSAGE_MAP(CChangePasswordDlg, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

CChangePasswordDlg::CChangePasswordDlg(CWnd* owner) : CDialog(IDD_CHANGE_PASSWORD, owner) {}

BOOL CChangePasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  g_language.TranslateWindow(m_hWnd, TRUE);
  static const int fields[] = {IDC_OLD_PASSWORD, IDC_NEW_PASSWORD, IDC_CONFIRM_PASSWORD};
  login_text::LimitFields(m_hWnd, fields, 3);
  if (m_firstPassword) {
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_OLD_PASSWORD), SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_OLD_PASSWORD_LABEL), SW_HIDE);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_NEW_PASSWORD));
    // FALSE tells the dialog manager to leave the focus where it was just put; TRUE would move it
    // to the first control that can take it.
    return FALSE;
  }
  return TRUE;
}

CString CChangePasswordDlg::TrimmedText(int id) const {
  CString text;
  GetDlgItemText(id, text);
  text.TrimLeft();
  text.TrimRight();
  return text;
}

void CChangePasswordDlg::Say(const char* key) { login_text::Show(m_hWnd, key); }

void CChangePasswordDlg::WaitAfterFailure() { login_text::HoldOk(m_hWnd, m_backoff.OnFailure()); }

// The password fields are checked here rather than collected by data exchange: OK stays open
// on every refusal, and a refused old password holds OK back for a growing wait.
void CChangePasswordDlg::OnOK() {
  if (!::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK))) return;
  const CString fresh = TrimmedText(IDC_NEW_PASSWORD);
  if (fresh.IsEmpty()) return Say("#0311");
  const CString confirm = TrimmedText(IDC_CONFIRM_PASSWORD);
  if (confirm.IsEmpty()) return Say("#0312");
  if (fresh != confirm) return Say("#0313");

  const COperatorAccount account(DeviceParamPath(), g_legacyWord);
  const COperatorAccount::Result result =
      m_firstPassword ? account.SetPassword(m_userName, fresh)
                      : account.ChangePassword(m_userName, TrimmedText(IDC_OLD_PASSWORD), fresh);
  switch (result) {
    case COperatorAccount::kOk:
      m_backoff.Reset();
      Say("#0314");
      EndDialog(IDOK);
      return;
    // This result starts no wait, so OK stays enabled and the operator can try again at once.
    // Every result not named here goes to default and holds OK back.
    case COperatorAccount::kStoreFailed:
      Say("#0322");
      return;
    default:
      Say("#0309");
      WaitAfterFailure();
      return;
  }
}

BOOL CChangePasswordDlg::PreTranslateMessage(MSG* msg) {
  // A wait after a failure must not be skipped by pressing Enter.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
      !::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK))) {
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CChangePasswordDlg::OnTimer(UINT_PTR id) {
  if (id == login_text::kRetryTimer) login_text::ReleaseOk(m_hWnd);
}
