#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "AddressText.h"
#include "FileHelpers.h"
#include "MessagePump.h"
#include "SockTool.h"
#include "support/TempDir.h"

using namespace tolvakit;

namespace {

TEST(AddressText, DottedIPv4) {
  struct Case {
    const char* text;
    int valid;
  };
  const Case cases[] = {
      {"192.168.1.20", 1}, {"0.0.0.0", 1},     {"255.255.255.255", 1}, {"10.0.0.1:554", 1},  // the rest is not read
      {"256.1.1.1", 0},    {"1.2.3.256", 0},   {"1.2.3", 0},           {"1.2.3.", 0},
      {"a.b.c.d", 0},      {"-1.2.3.4", 0},    {"", 0},                {"4294967297.0.0.1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDottedIPv4(c.text), c.valid) << c.text;
  EXPECT_EQ(IsDottedIPv4(nullptr), 0);
}

TEST(AddressText, MacText) {
  struct Case {
    const char* text;
    int valid;
  };
  const Case cases[] = {
      {"00:1a:2B:3c:4D:5e", 1}, {"00-1A-2B-3C-4D-5E", 1}, {"00-1A:2B-3C:4D-5E", 1}, {"001A2B3C4D5E", 1},
      {"00:1A:2B:3C:4D", 0},    {"00:1A:2B:3C:4D:5G", 0}, {"001A2B3C4D5G", 0},      {"00:1A:2B:3C:4D::5", 0},
      {"001:A2B:3C:4D:5E:", 0}, {"00:1A:2B:3C:4D:5E:", 0}, {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsMacText(c.text), c.valid) << c.text;
  EXPECT_EQ(IsMacText(nullptr), 0);
}

TEST(FileHelpers, FoldersAndWholeFiles) {
  testing_support::TempDir dir;
  const std::string nested = dir.File("snap\\cam 1\\2024");
  EXPECT_EQ(CreateFolder(nested.c_str()), 1);
  EXPECT_EQ(CreateFolder(nested.c_str()), 1);  // already there
  const std::string file = dir.File("rec\\day\\clip.jpg");
  EXPECT_NE(CreateFolderOf(file.c_str()), 0);
  EXPECT_EQ(WriteWholeFile(file.c_str(), "\xFF\xD8picture", 9), 0);
  EXPECT_EQ(testing_support::ReadFileBytes(file), std::string("\xFF\xD8picture", 9));
  EXPECT_EQ(WriteWholeFile(file.c_str(), "ab", 2), 0);  // truncates
  EXPECT_EQ(testing_support::ReadFileBytes(file), "ab");
  EXPECT_EQ(WriteWholeFile(dir.File("missing\\x.jpg").c_str(), "ab", 2), -1);
  EXPECT_EQ(CreateFolderOf("no-folder-part"), 0);
}

TEST(SockTool, StartsWinsockAndClosesSockets) {
  ASSERT_EQ(CSockTool::InitWSASocket(), 1);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_NE(s, INVALID_SOCKET);
  CloseSocket(s);
  EXPECT_EQ(s, INVALID_SOCKET);
  CloseSocket(s);  // a closed one stays closed
  EXPECT_EQ(s, INVALID_SOCKET);
  WSACleanup();
}

// A window of the calling thread that notes what reaches it.
class NotingWindow {
 public:
  NotingWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &NotingWindow::Proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TolvakitNotingWindow";
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, "TolvakitNotingWindow", "noting", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                              nullptr, windowClass.hInstance, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~NotingWindow() { DestroyWindow(window_); }
  HWND Handle() const { return window_; }

  std::vector<UINT> seen;
  std::vector<BOOL> enables;
  std::atomic<int>* clearOnApp = nullptr;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<NotingWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self) {
      if (message == WM_ENABLE) self->enables.push_back(static_cast<BOOL>(w));
      if (message == WM_APP || message == WM_KEYDOWN || message == WM_LBUTTONDOWN) self->seen.push_back(message);
      if (message == WM_APP && self->clearOnApp) *self->clearOnApp = 0;
    }
    return DefWindowProcA(window, message, w, l);
  }
  HWND window_;
};

TEST(MessagePump, WaitWhileFlagDispatchesAllButInputUntilTheFlagDrops) {
  NotingWindow window;
  std::atomic<int> busy{1};
  window.clearOnApp = &busy;
  PostMessageA(window.Handle(), WM_KEYDOWN, 'A', 0);
  PostMessageA(window.Handle(), WM_LBUTTONDOWN, 0, 0);
  PostMessageA(window.Handle(), WM_APP, 0, 0);  // its handler ends the wait
  EXPECT_TRUE(WaitWhileFlag(busy, window.Handle(), 60000));
  EXPECT_EQ(window.seen, std::vector<UINT>{WM_APP});
  EXPECT_EQ(window.enables, (std::vector<BOOL>{FALSE, TRUE}));
  EXPECT_TRUE(IsWindowEnabled(window.Handle()));

  // Already clear: the window is still disabled and enabled again, and nothing is taken.
  window.enables.clear();
  PostMessageA(window.Handle(), WM_APP, 0, 0);
  EXPECT_TRUE(WaitWhileFlag(busy, window.Handle(), 60000));
  EXPECT_EQ(window.enables, (std::vector<BOOL>{FALSE, TRUE}));
  EXPECT_EQ(window.seen.size(), 1u);

  DrainMessages(true);
  EXPECT_EQ(window.seen, (std::vector<UINT>{WM_APP, WM_APP}));
}

DWORD WINAPI ClearLater(void* flag) {
  Sleep(200);  // the waiting thread keeps its messages moving meanwhile
  *static_cast<std::atomic<int>*>(flag) = 0;
  return 0;
}

TEST(MessagePump, WaitWhileFlagKeepsTheThreadAliveWhileAnotherThreadWorks) {
  NotingWindow window;
  ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  std::atomic<int> busy{1};
  HANDLE worker = CreateThread(nullptr, 0, &ClearLater, &busy, 0, nullptr);
  PostMessageA(window.Handle(), WM_APP, 0, 0);
  EXPECT_TRUE(WaitWhileFlag(busy, nullptr, 60000));  // the thread's main window is the visible one
  WaitForSingleObject(worker, INFINITE);
  CloseHandle(worker);
  EXPECT_EQ(window.seen, std::vector<UINT>{WM_APP});
  EXPECT_EQ(window.enables, (std::vector<BOOL>{FALSE, TRUE}));

  // A thread that never clears the flag holds the wait only for its bound, and the window is
  // enabled again all the same.
  busy = 1;
  window.enables.clear();
  const ULONGLONG before = GetTickCount64();
  EXPECT_FALSE(WaitWhileFlag(busy, nullptr, 300));
  EXPECT_GE(GetTickCount64() - before, 250u);
  EXPECT_EQ(window.enables, (std::vector<BOOL>{FALSE, TRUE}));
}

}  // namespace
