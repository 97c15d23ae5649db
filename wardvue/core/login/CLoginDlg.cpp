/*
 * Asks for the operator's name and password, as the start-up login or as the screen lock,
 * depending on m_mode, which the caller sets before DoModal. OnOK has COperatorAccount check the
 * input; when there is no account in login mode it hands over to SetFirstPassword instead. Both
 * ways to success pass through LoggedIn, which sets m_state, the value the lock's loop tests,
 * before the dialog closes. The recent names travel from the profile into the name box and, after
 * a success, back again.
 */
#include "login/CLoginDlg.h"

#include <string>
#include <vector>

#include "account/COperatorAccount.h"
#include "account/RecentUserNames.h"
#include "app/AppGlobals.h"
#include "app/AppHelpers.h"
#include "login/CChangePasswordDlg.h"
#include "login/LoginText.h"
#include "mfc/app/CWinApp.h"
#include "mfc/core/TextEdge.h"
#include "res/resource.h"
#include "settings/IniSettings.h"
#include "settings/SystemSettings.h"

namespace {

const char kRecentSection[] = "user";
const char* const kRecentEntries[] = {"u1", "u2", "u3"};
constexpr int kItemHeight = 16;

HWND NameBox(HWND dialog) { return ::GetDlgItem(dialog, IDC_LOGIN_NAME); }

}  // namespace

BEGIN_MESSAGE_MAP(CLoginDlg, CDialog)
ON_WM_TIMER()
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CLoginDlg::CLoginDlg(CWnd* owner) : CDialog(IDD_LOGIN, owner) {}

BOOL CLoginDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Cleared on each run, since the lock's loop can show the same object again and ends only on
  // kLoggedIn.
  m_state = 0;
  const bool locking = m_mode == kLockMode;
  SetWindowText(locking ? LoadTranslatedString(IDS_LOCK_TITLE) : g_loginTitle);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), !locking);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_LOGIN_CHANGE), !locking);

  SYSTEMTIME today;
  GetLocalTime(&today);
  char date[16];
  wsprintfA(date, "%04d-%02d-%02d", today.wYear, today.wMonth, today.wDay);
  SetDlgItemText(IDC_LOGIN_DATE, date);

  FillRecentNames();
  static const int fields[] = {IDC_LOGIN_NAME, IDC_LOGIN_PASSWORD};
  login_text::LimitFields(m_hWnd, fields, 2);
  // The title was set above, so only the child controls are translated.
  g_language.TranslateWindow(m_hWnd, FALSE);
  return TRUE;
}

void CLoginDlg::FillRecentNames() {
  HWND box = NameBox(m_hWnd);
  ::SendMessageW(box, CB_RESETCONTENT, 0, 0);
  for (const char* entry : kRecentEntries) {
    const CString name = AfxGetApp()->GetProfileString(kRecentSection, entry, "");
    if (!name.IsEmpty()) ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AfxWide(name).c_str()));
  }
  // With no stored name the box still gets one entry, so that selecting item 0 below has something
  // to select.
  if (::SendMessageW(box, CB_GETCOUNT, 0, 0) == 0) ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"admin"));
  ::SendMessageW(box, CB_SETITEMHEIGHT, 0, kItemHeight);
  ::SendMessageW(box, CB_SETCURSEL, 0, 0);
}

void CLoginDlg::StoreRecentNames(const CString& name) {
  HWND box = NameBox(m_hWnd);
  std::vector<std::string> entries;
  const int count = static_cast<int>(::SendMessageW(box, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const int length = static_cast<int>(::SendMessageW(box, CB_GETLBTEXTLEN, i, 0));
    // CB_GETLBTEXT writes a terminating zero after the text, hence length + 1; a failed length
    // query (CB_ERR, -1) leaves room for the zero alone.
    std::wstring text(length > 0 ? length + 1 : 1, L'\0');
    ::SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    entries.emplace_back(static_cast<const char*>(AfxUtf8(text.c_str())));
  }
  const std::vector<std::string> names = RecentUserNames(static_cast<const char*>(name), entries);
  for (size_t i = 0; i < names.size(); ++i) {
    // kRecentEntries has three places, so RecentUserNames must return at most three names.
    AfxGetApp()->WriteProfileString(kRecentSection, kRecentEntries[i], names[i].c_str());
  }
}

void CLoginDlg::LoggedIn(const CString& name) {
  m_backoff.Reset();
  // Only a successful check restarts the lock's minutes.
  g_settings.loginTime = CTime::GetCurrentTime();
  m_state = kLoggedIn;
  m_userName = name;
  StoreRecentNames(name);
}

void CLoginDlg::SetFirstPassword(const CString& name) {
  // Checked before the password is asked for, so a refused name leaves the login open for another
  // one.
  if (!COperatorAccount::IsAcceptableName(name)) {
    login_text::Show(m_hWnd, "#0309");
    return;
  }
  CChangePasswordDlg setPassword(this);
  setPassword.m_userName = name;
  setPassword.m_firstPassword = TRUE;
  if (setPassword.DoModal() != IDOK) {
    // Without an account the station would be unguarded: no account, no program.
    CDialog::OnCancel();
    return;
  }
  LoggedIn(name);
  CDialog::OnOK();
}

void CLoginDlg::OnOK() {
  if (!::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK))) return;
  CString name;
  GetDlgItemText(IDC_LOGIN_NAME, name);
  const COperatorAccount account(DeviceParamPath(), g_legacyWord);
  // A lock is only ever left with an existing account's password, never by making a new one.
  if (!account.Exists() && m_mode == kLoginMode) return SetFirstPassword(name);

  CString password;
  GetDlgItemText(IDC_LOGIN_PASSWORD, password);
  password.TrimLeft();
  password.TrimRight();
  if (password.IsEmpty()) return login_text::Show(m_hWnd, "#0310");

  // Every result but kOk gives the same message and a wait chosen by m_backoff, which LoggedIn
  // resets.
  if (account.Check(name, password) != COperatorAccount::kOk) {
    login_text::Show(m_hWnd, "#0309");
    login_text::HoldOk(m_hWnd, m_backoff.OnFailure());
    return;
  }
  LoggedIn(name);
  if (m_mode == kLoginMode && IsDlgButtonChecked(IDC_LOGIN_CHANGE)) {
    CChangePasswordDlg change(this);
    change.m_userName = name;
    // The login already counts at this point: cancelling the change keeps the old password and
    // still lets the operator in.
    change.DoModal();
  }
  CDialog::OnOK();
}

void CLoginDlg::OnCancel() {
  if (m_mode == kLockMode) return;
  CDialog::OnCancel();
}

BOOL CLoginDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    // Escape is swallowed in both modes, so at start-up too it does not act as Cancel.
    if (msg->wParam == VK_ESCAPE) return TRUE;
    // A wait after a failure must not be skipped by pressing Enter.
    if (msg->wParam == VK_RETURN && !::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK))) return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CLoginDlg::OnSysCommand(UINT id, LPARAM lParam) {
  // Windows uses the low four bits of the command for itself, so they are masked off: 0xF063 still
  // compares equal to SC_CLOSE (0xF060).
  if ((id & 0xFFF0) == SC_CLOSE && m_mode == kLockMode) return;
  CWnd::OnSysCommand(id, lParam);
}

void CLoginDlg::OnTimer(UINT_PTR id) {
  if (id == login_text::kRetryTimer) login_text::ReleaseOk(m_hWnd);
}
