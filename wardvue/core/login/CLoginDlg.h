#pragma once
// Dialog 110: the login at start-up (mode 0) and the screen lock (mode 1). In lock mode the
// only way out is the account's password: Cancel and "Change password" are disabled, and
// Escape, Cancel and closing are refused.
#include "mfc/window/CDialog.h"
#include "account/CLoginBackoff.h"

class CLoginDlg : public CDialog {
 public:
  enum Mode { kLoginMode = 0, kLockMode = 1 };
  static constexpr int kLoggedIn = 8;

  explicit CLoginDlg(CWnd* owner = nullptr);

  int m_mode = kLoginMode;
  int m_state = 0;      // kLoggedIn after a successful login
  CString m_userName;   // the logged-in name

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnTimer(UINT_PTR id);
  void OnSysCommand(UINT id, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  void FillRecentNames();
  void StoreRecentNames(const CString& name);
  // No account yet: the operator sets one for the typed name (new password twice).
  void SetFirstPassword(const CString& name);
  void LoggedIn(const CString& name);

  CLoginBackoff m_backoff;
};
