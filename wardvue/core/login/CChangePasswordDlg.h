#pragma once
// Dialog 111: a new password for the station's account, typed twice. Changing asks for the old
// password; setting the first password (no account yet) hides that field.
#include "mfc/window/CDialog.h"
#include "account/CLoginBackoff.h"

class CChangePasswordDlg : public CDialog {
 public:
  explicit CChangePasswordDlg(CWnd* owner = nullptr);

  CString m_userName;
  // TRUE: the account does not exist yet, so there is no old password to give.
  BOOL m_firstPassword = FALSE;

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnTimer(UINT_PTR id);

  DECLARE_MESSAGE_MAP()

 private:
  CString TrimmedText(int id) const;
  void Say(const char* key);
  void WaitAfterFailure();

  CLoginBackoff m_backoff;
};
