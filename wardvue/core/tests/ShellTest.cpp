// The notification-area icon, the folder picker and the top-level window finder, on real
// windows under Xvfb.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "app/ClientMessages.h"
#include "helpers/ClientHelpers.h"
#include "shell/CFolderDialog.h"
#include "shell/CSystemTray.h"

namespace {


// A plain top-level window of this thread.
class OwnerWindow {
 public:
  explicit OwnerWindow(const wchar_t* title) {
    window_ = CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 320, 200, nullptr,
                              nullptr, nullptr, nullptr);
  }
  ~OwnerWindow() { DestroyWindow(window_); }
  HWND Handle() const { return window_; }

 private:
  HWND window_;
};

TEST(SystemTray, TipIsCutTo63Characters) {
  OwnerWindow owner(L"tray owner");
  CSystemTray tray;
  const std::string tip = "Wardvue Station(V1.0.1.10) " + std::string(73, 'x');
  ASSERT_EQ(tip.size(), 100u);
  EXPECT_EQ(tray.Create(owner.Handle(), 0, UM_TRAY_NOTIFY, LoadIconA(nullptr, IDI_APPLICATION), tip.c_str()), 1);
  EXPECT_EQ(std::wcslen(tray.Record().szTip), 63u);
  EXPECT_EQ(std::wstring(tray.Record().szTip), std::wstring(L"Wardvue Station(V1.0.1.10) ") + std::wstring(36, L'x'));
  EXPECT_EQ(tray.Record().uCallbackMessage, UM_TRAY_NOTIFY);
  EXPECT_EQ(tray.Record().cbSize, sizeof(NOTIFYICONDATAW));

  // A tip cut in the middle of a character pair keeps no half of it.
  CSystemTray paired;
  std::string emoji = std::string(62, 'a') + "\xF0\x9F\x93\xB7";  // 62 + one surrogate pair
  paired.Create(owner.Handle(), 1, UM_TRAY_NOTIFY, nullptr, emoji.c_str());
  EXPECT_EQ(std::wcslen(paired.Record().szTip), 62u);
}

TEST(SystemTray, DoubleClickBringsTheMinimisedWindowBack) {
  OwnerWindow owner(L"tray owner");
  CSystemTray tray;
  tray.Create(owner.Handle(), 0, UM_TRAY_NOTIFY, LoadIconA(nullptr, IDI_APPLICATION), "tip");
  ShowWindow(owner.Handle(), SW_MINIMIZE);
  ShowWindow(owner.Handle(), SW_HIDE);
  ASSERT_TRUE(IsIconic(owner.Handle()));

  EXPECT_EQ(tray.OnTrayNotification(5, WM_LBUTTONDBLCLK), 1);  // another icon's message
  EXPECT_TRUE(IsIconic(owner.Handle()));
  EXPECT_EQ(tray.OnTrayNotification(0, WM_RBUTTONUP), 1);      // icon id 0 names no menu
  EXPECT_EQ(tray.OnTrayNotification(0, WM_MOUSEMOVE), 0);
  EXPECT_EQ(tray.OnTrayNotification(0, WM_LBUTTONDBLCLK), 0);
  EXPECT_FALSE(IsIconic(owner.Handle()));
  EXPECT_TRUE(IsWindowVisible(owner.Handle()));
}

TEST(FolderDialog, StatusTextIsShortenedAfter35Characters) {
  struct Case {
    std::string path, want;
  } cases[] = {
      {std::string(35, 'p'), std::string(35, 'p')},
      {std::string(36, 'p'), std::string(35, 'p') + "..."},
      {"", ""},
      {"C:\\" + std::string(40, 'q'), "C:\\" + std::string(32, 'q') + "..."},
  };
  for (const Case& c : cases) EXPECT_STREQ(CFolderDialog::StatusText(c.path.c_str()), c.want.c_str());
}

// A picker that answers like an operator: OK once the browser shows a folder as selected (its
// tree fills in its own time on a busy machine), Cancel as soon as it is up. A browser that
// never selects anything is cancelled after a generous bound, so the test fails, never hangs.
class AnsweringFolderDialog : public CFolderDialog {
 public:
  AnsweringFolderDialog(const std::string& folder, WPARAM answer)
      : CFolderDialog(folder.c_str(), BIF_RETURNONLYFSDIRS, nullptr), answer_(answer) {}
  ~AnsweringFolderDialog() override {
    if (timer_) KillTimer(nullptr, timer_);
    waiting_ = nullptr;
  }

 protected:
  void OnInitialized() override {
    waiting_ = this;
    timer_ = SetTimer(nullptr, 0, 120000, GiveUp);
    if (answer_ != IDOK) Answer(answer_);
  }
  void OnSelectionChanged(LPCITEMIDLIST item) override {
    wchar_t path[MAX_PATH] = {};
    if (answer_ == IDOK && item && SHGetPathFromIDListW(item, path)) Answer(IDOK);
  }

 private:
  void Answer(WPARAM answer) {
    if (answered_) return;
    answered_ = true;
    PostMessageW(Browser(), WM_COMMAND, answer, 0);
  }
  static void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD) {
    if (waiting_) PostMessageW(waiting_->Browser(), WM_COMMAND, IDCANCEL, 0);
  }

  static AnsweringFolderDialog* waiting_;
  WPARAM answer_;
  bool answered_ = false;
  UINT_PTR timer_ = 0;
};
AnsweringFolderDialog* AnsweringFolderDialog::waiting_ = nullptr;

// The browser lists no hidden folder (the temporary folder lies below one), so the folder to
// pick is made at the top of drive C:.
TEST(FolderDialog, GivesTheChosenFolderOrNothing) {
  const std::string folder = "C:\\picker-" + std::to_string(GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  AnsweringFolderDialog ok(folder, IDOK);
  EXPECT_EQ(ok.DoModal(), IDOK);
  EXPECT_EQ(_stricmp(ok.GetFolderPath(), folder.c_str()), 0) << ok.GetFolderPath();

  AnsweringFolderDialog cancel(folder, IDCANCEL);
  EXPECT_EQ(cancel.DoModal(), IDCANCEL);
  RemoveDirectoryA(folder.c_str());
}

TEST(FindWindowByTitle, FindsATopLevelWindowByAPieceOfItsTitle) {
  OwnerWindow window(L"Wardvue Station(V1.0.1.10) \u6444\u50CF");
  EXPECT_EQ(FindWindowByTitle("Station(V1.0.1.10) \xE6\x91\x84"), window.Handle());
  EXPECT_EQ(FindWindowByTitle("Wardvue Station(V9"), nullptr);
  EXPECT_EQ(FindWindowByTitle(nullptr), nullptr);
}

}  // namespace
