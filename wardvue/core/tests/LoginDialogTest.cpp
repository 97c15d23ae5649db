// The login and lock dialog and the password dialog on real windows: what each refusal says,
// the wait after a wrong password, the lock that cannot be left or closed without the password,
// the first password when there is no account, and the recent names kept in the profile.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "account/COperatorAccount.h"
#include "RecordFolder.h"
#include "account/RecentUserNames.h"
#include "login/CChangePasswordDlg.h"
#include "login/CLoginDlg.h"
#include "login/CStationLock.h"
#include "app/ClientClock.h"
#include "mfc/app/CWinApp.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "res/resource.h"
#include "settings/IniSettings.h"
#include "settings/SystemSettings.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

namespace {

using namespace testing_support;

// The registry key puts the profile under HKCU\Software\WardvueTests, which the fixture deletes
// whole. The object is global because the dialogs reach the profile through AfxGetApp.
class LoginTestApp : public CWinApp {
 public:
  LoginTestApp() : CWinApp("WardvueLoginTest") { SetRegistryKey("WardvueTests"); }
} g_app;

TEST(RecentUserNamesTest, LoggedInNameComesFirstAndAdminIsNeverKept) {
  using Names = std::vector<std::string>;
  // The result holds the names for "u1" onwards, two at most in these cases. The new name leads,
  // its older entry goes so that it is not listed twice, and "admin" is dropped in either
  // spelling.
  struct Case {
    std::string name;
    Names entries, want;
  } cases[] = {
      {"d", {"a", "b", "c"}, {"d", "a"}},  // "u3" keeps "c": d, a, c
      {"Admin", {"a", "b", "c"}, {"a", "b"}},
      {"admin", {"admin"}, {}},
      {"d", {"admin"}, {"d"}},
      {"b", {"a", "b", "c"}, {"b", "a"}},
      {"a", {"ba", "a", "c"}, {"a", "ba"}},  // names are compared whole, not as parts
  };
  for (const Case& c : cases) EXPECT_EQ(RecentUserNames(c.name, c.entries), c.want) << c.name;
}

// Each test works on its own record folder and on an emptied profile. Message boxes are followed
// through a log file, which the tests search for text keys.
class LoginDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(records_.Made());
    boxLog_ = records_.Dir().File("boxes.log");
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", boxLog_.c_str());
    // The key is deleted before the test as well as after it, so names left by a run that broke
    // off cannot fill the name field.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\WardvueTests");
    // EnumThreadWindows needs the thread that owns the windows, so it is noted here instead of
    // being asked for at the place of the search.
    threadId_ = GetCurrentThreadId();
  }
  void TearDown() override {
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\WardvueTests");
    // A WM_QUIT left in the queue would end the message loop of the next test at once.
    DropQuitMessage();
  }

  // A new object is made from the record file on each call, so a check after a dialog does not
  // lean on an object that existed before it.
  COperatorAccount Account() const { return COperatorAccount(DeviceParamPath(), g_legacyWord); }
  std::string Boxes() const { return ReadFileBytes(boxLog_); }
  // The log is not emptied during a test, so a key stays found once it was said. Waiting a second
  // time for the same key would return at once and prove nothing.
  bool BoxSaid(const char* key) const { return Boxes().find(key) != std::string::npos; }
  static bool OkEnabled(HWND dialog) { return IsWindowEnabled(Item(dialog, IDOK)) != FALSE; }

  // Types name and password and presses OK.
  static void Attempt(HWND dialog, const char* name, const char* password) {
    SetText(Item(dialog, IDC_LOGIN_NAME), name);
    SetText(Item(dialog, IDC_LOGIN_PASSWORD), password);
    // Posted, not sent: OK can open a message box or the password dialog, and a sent message would
    // hold the caller until that had closed.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }

  static BOOL CALLBACK FindPasswordDialog(HWND window, LPARAM param) {
    // The password dialog is known by its new-password field, which tells it from the login dialog
    // beneath. TRUE goes on to the next window, FALSE ends the search.
    if (!IsWindowVisible(window) || !GetDlgItem(window, IDC_NEW_PASSWORD)) return TRUE;
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
  }

  // The password dialog opened over the login dialog.
  HWND WaitForPasswordDialog() const {
    HWND found = nullptr;
    // The dialog opens some time after the posted OK, so the search is repeated until it shows. If
    // it does not come the result is null, which callers must check.
    WaitFor([&] {
      EnumThreadWindows(threadId_, FindPasswordDialog, reinterpret_cast<LPARAM>(&found));
      return found != nullptr;
    });
    return found;
  }

  RecordFolder records_;
  std::string boxLog_;
  DWORD threadId_ = 0;
};

TEST_F(LoginDialogTest, RefusalsTheWaitAndASuccessfulLogin) {
  ASSERT_EQ(Account().SetPassword("op", "pw1"), COperatorAccount::kOk);
  AfxGetApp()->WriteProfileString("user", "u1", "a");
  AfxGetApp()->WriteProfileString("user", "u2", "b");
  AfxGetApp()->WriteProfileString("user", "u3", "c");
  CLoginDlg login;
  const INT_PTR result = RunModal([&] { return login.DoModal(); }, [&](HWND dialog) {
    // The name field starts with the latest name, the one kept as "u1".
    EXPECT_EQ(GetText(Item(dialog, IDC_LOGIN_NAME)), "a");
    Attempt(dialog, "op", "   ");
    ASSERT_TRUE(WaitFor([&] { return BoxSaid("#0310"); }));
    EXPECT_TRUE(OkEnabled(dialog)) << "a blank password is no failed attempt";

    // The password is right and the name differs in case alone, so this refusal shows that names
    // are compared exactly.
    Attempt(dialog, "OP", "pw1");
    ASSERT_TRUE(WaitFor([&] { return BoxSaid("#0309"); }));
    SendMessageW(dialog, WM_NULL, 0, 0);  // the attempt handled whole, OK held back
    EXPECT_FALSE(OkEnabled(dialog));
    PostKey(Item(dialog, IDC_LOGIN_PASSWORD), VK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return OkEnabled(dialog); })) << "OK comes back after the wait";
    EXPECT_TRUE(IsWindowVisible(dialog)) << "Escape is ignored";

    // Spaces around the password are dropped before the check, so this matches "pw1"; the same
    // trimming made the three spaces above count as blank.
    Attempt(dialog, "op", "  pw1 ");
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(login.m_state, CLoginDlg::kLoggedIn);
  EXPECT_EQ(std::string(login.m_userName), "op");
  EXPECT_EQ(std::string(AfxGetApp()->GetProfileString("user", "u1", "")), "op");
  EXPECT_EQ(std::string(AfxGetApp()->GetProfileString("user", "u2", "")), "a");
  // From a, b, c the list becomes op, a, c: the first two entries are rewritten, "b" falls out and
  // "u3" is left as it was.
  EXPECT_EQ(std::string(AfxGetApp()->GetProfileString("user", "u3", "")), "c");
}

TEST_F(LoginDialogTest, LockIsLeftOnlyWithThePassword) {
  ASSERT_EQ(Account().SetPassword("op", "pw1"), COperatorAccount::kOk);
  CLoginDlg lock;
  // The mode has to be set before DoModal, since the two buttons are already disabled when the
  // dialog is first seen.
  lock.m_mode = CLoginDlg::kLockMode;
  const INT_PTR result = RunModal([&] { return lock.DoModal(); }, [&](HWND dialog) {
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, IDCANCEL)));
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, IDC_LOGIN_CHANGE)));
    PostKey(Item(dialog, IDC_LOGIN_PASSWORD), VK_ESCAPE);
    // A posted command does not depend on the button being enabled, so the dialog itself has to
    // refuse it, as it does the Escape key, WM_CLOSE and the system menu's close.
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Nothing above ends the lock; an attempt queued behind them still finds the dialog.
    Attempt(dialog, "op", "wrong");
    ASSERT_TRUE(WaitFor([&] { return BoxSaid("#0309"); }));
    // The refusal is said before OK is held back: let the dialog finish handling the attempt,
    // or OK could be seen enabled just before the wait starts and the next press be ignored.
    SendMessageW(dialog, WM_NULL, 0, 0);
    EXPECT_TRUE(IsWindowVisible(dialog));
    ASSERT_TRUE(WaitFor([&] { return OkEnabled(dialog); }));
    Attempt(dialog, "op", "pw1");
  });
  // IDOK also shows that none of the four attempts to leave had ended the dialog earlier with
  // another result.
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(lock.m_state, CLoginDlg::kLoggedIn);
}

TEST_F(LoginDialogTest, WithoutAnAccountTheOperatorSetsOne) {
  CLoginDlg login;
  const INT_PTR result = RunModal([&] { return login.DoModal(); }, [&](HWND dialog) {
    // With no account stored, a blank password opens the password dialog instead of being refused
    // with "#0310".
    Attempt(dialog, "night", "");
    HWND setPassword = WaitForPasswordDialog();
    ASSERT_NE(setPassword, nullptr);
    // There is no old password to ask for yet, so its field is hidden.
    EXPECT_FALSE(IsWindowVisible(Item(setPassword, IDC_OLD_PASSWORD)));
    SetText(Item(setPassword, IDC_NEW_PASSWORD), "first one");
    SetText(Item(setPassword, IDC_CONFIRM_PASSWORD), "first two");
    PostMessageW(setPassword, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return BoxSaid("#0313"); }));
    // The refusal left the dialog open with the new password still in its field, so the
    // confirmation alone is typed again. Outer spaces are dropped and the inner one stays, which
    // makes both "first one".
    SetText(Item(setPassword, IDC_CONFIRM_PASSWORD), " first one ");
    PostMessageW(setPassword, WM_COMMAND, IDOK, 0);
  });
  // Setting the password also completes the login: nobody presses OK in the login dialog a second
  // time.
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(login.m_state, CLoginDlg::kLoggedIn);
  EXPECT_EQ(Account().Check("night", "first one"), COperatorAccount::kOk);

  // Cancelling the first password ends the login, so start-up ends.
  ASSERT_EQ(CPublicSet::DeleteAllData(DeviceParamPath()), 1);
  CLoginDlg again;
  const INT_PTR cancelled = RunModal([&] { return again.DoModal(); }, [&](HWND dialog) {
    Attempt(dialog, "night", "");
    HWND setPassword = WaitForPasswordDialog();
    ASSERT_NE(setPassword, nullptr);
    PostMessageW(setPassword, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(cancelled, IDCANCEL);
  EXPECT_EQ(again.m_state, 0);
  EXPECT_FALSE(Account().Exists());
}

TEST_F(LoginDialogTest, ChangeRefusesAWrongOldPasswordAndReportsAFailedStore) {
  ASSERT_EQ(Account().SetPassword("op", "old"), COperatorAccount::kOk);
  // The store writes its fresh file under this name, beside the record file.
  const std::string blocker = std::string(DeviceParamPath()) + ".new";
  CChangePasswordDlg change;
  change.m_userName = "op";
  const INT_PTR result = RunModal([&] { return change.DoModal(); }, [&](HWND dialog) {
    // The old password differs from the stored one in case alone and must still be refused.
    SetText(Item(dialog, IDC_OLD_PASSWORD), "olD");
    SetText(Item(dialog, IDC_NEW_PASSWORD), "new");
    SetText(Item(dialog, IDC_CONFIRM_PASSWORD), "new");
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return BoxSaid("#0309"); }));
    SendMessageW(dialog, WM_NULL, 0, 0);  // the attempt handled whole, OK held back
    ASSERT_TRUE(WaitFor([&] { return OkEnabled(dialog); }));

    // A folder where the store writes its fresh file makes the store fail.
    ASSERT_TRUE(CreateDirectoryA(blocker.c_str(), nullptr));
    // The new password and its confirmation are still in their fields after the refusal, so the
    // old one is all that needs typing.
    SetText(Item(dialog, IDC_OLD_PASSWORD), "old");
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return BoxSaid("#0322"); }));
    EXPECT_TRUE(IsWindowVisible(dialog));
    // The folder must be gone before OK is posted again. A failed store is no wrong password, so
    // OK is pressed without waiting for it to be enabled.
    RemoveDirectoryA(blocker.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(BoxSaid("#0314"));
  EXPECT_EQ(Account().Check("op", "new"), COperatorAccount::kOk);
}

TEST(StationLockTest, FallsDueOnceAfterTheMinutesWhenSwitchedOn) {
  // These settings are shared by the whole test program and are put back at the end. The checks
  // between are EXPECTs, which carry on after a failure, so the restoring lines are still reached.
  const bool enabled = g_enableAuthen;
  const int minutes = g_lockMinutes;
  g_lockMinutes = 1;
  const DWORD minute = ClientMinutesMs(1);
  CStationLock lock;
  // Unsigned subtraction keeps the elapsed time right across the wrap. With a minute of 60000 ms
  // the later tick is 59984, and 59984 minus 0xFFFFFFF0 is 60000 again.
  lock.m_lastLoginTick = 0xFFFFFFF0u;  // the tick count wraps during the minute
  g_enableAuthen = false;
  EXPECT_FALSE(lock.TakeDue(0xFFFFFFF0u + minute));
  g_enableAuthen = true;
  // One millisecond short is not yet due, the full minute is.
  EXPECT_FALSE(lock.TakeDue(0xFFFFFFF0u + minute - 1));
  EXPECT_FALSE(lock.IsLocked());
  EXPECT_TRUE(lock.TakeDue(0xFFFFFFF0u + minute));
  // TakeDue itself marks the station as locked, before any dialog runs, and that is what makes the
  // next call return false.
  EXPECT_TRUE(lock.IsLocked());
  EXPECT_FALSE(lock.TakeDue(0xFFFFFFF0u + 5 * minute)) << "one dialog however much input";
  g_enableAuthen = enabled;
  g_lockMinutes = minutes;
}

TEST_F(LoginDialogTest, LockDisablesTheOtherWindowsUntilThePasswordIsGiven) {
  ASSERT_EQ(Account().SetPassword("op", "pw1"), COperatorAccount::kOk);
  CWnd frame, loose, alreadyDisabled;
  ASSERT_TRUE(frame.CreateEx(0, "STATIC", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
  // A dialog without a parent, like the catalogue's: not disabled by a run modal to the frame.
  ASSERT_TRUE(loose.CreateEx(0, "STATIC", "loose", WS_POPUP | WS_VISIBLE, 220, 0, 200, 100, nullptr, nullptr));
  ASSERT_TRUE(alreadyDisabled.CreateEx(0, "STATIC", "off", WS_POPUP | WS_VISIBLE | WS_DISABLED, 0, 120, 200, 100,
                                       nullptr, nullptr));
  CStationLock lock;
  // Zero lets the check at the end see that Run has set a new login time, from which the next lock
  // is counted.
  lock.m_lastLoginTick = 0;
  RunModal([&] { lock.Run(&frame); return INT_PTR(0); }, [&](HWND dialog) {
    EXPECT_TRUE(lock.IsLocked());
    // The dialog being modal to the frame would disable just the frame; Run has to find and
    // disable this window itself.
    EXPECT_FALSE(IsWindowEnabled(loose.GetSafeHwnd()));
    EXPECT_FALSE(IsWindowEnabled(frame.GetSafeHwnd()));
    Attempt(dialog, "op", "pw1");
  });
  EXPECT_FALSE(lock.IsLocked());
  EXPECT_TRUE(IsWindowEnabled(loose.GetSafeHwnd()));
  EXPECT_TRUE(IsWindowEnabled(frame.GetSafeHwnd()));
  EXPECT_FALSE(IsWindowEnabled(alreadyDisabled.GetSafeHwnd())) << "what was disabled before stays so";
  EXPECT_NE(lock.m_lastLoginTick, 0u);
  alreadyDisabled.DestroyWindow();
  loose.DestroyWindow();
  frame.DestroyWindow();
}

}  // namespace
