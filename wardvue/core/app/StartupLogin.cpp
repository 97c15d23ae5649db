/*
 * Shows the login dialog modally and reads its final state.
 */
#include "app/StartupLogin.h"

#include "login/CLoginDlg.h"

BOOL RunStartupLogin() {
  CLoginDlg login;
  login.m_mode = CLoginDlg::kLoginMode;
  login.DoModal();
  return login.m_state == CLoginDlg::kLoggedIn;
}
