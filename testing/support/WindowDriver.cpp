/*
 * Finds windows of a thread and works them by messages. Waiting comes in two forms: WaitFor pumps
 * the calling thread's messages between polls, for a thread that owns windows, while
 * WaitForThreadWindow just sleeps, for a helper thread that watches another. RunModal joins the
 * parts: the caller's thread sits in the modal loop while a second thread finds the dialog, runs
 * the script and sees to it that the loop ends.
 */
#include "support/WindowDriver.h"

#include <thread>
#include <vector>

#include "text/WideText.h"

namespace testing_support {

using wvtext::WideFromUtf8;

namespace {

struct Search {
  const wchar_t* className;
  HWND found;
};

// The first visible window that fits ends the enumeration; class names are compared without regard
// to case, as Windows itself does.
BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
  Search* search = reinterpret_cast<Search*>(param);
  if (!IsWindowVisible(window)) return TRUE;
  if (search->className) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (lstrcmpiW(name, search->className) != 0) return TRUE;
  }
  search->found = window;
  return FALSE;
}

}  // namespace

void PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The break is needed as well: the next PeekMessageW would hand back the quit message just
      // posted, without end.
      PostQuitMessage(static_cast<int>(msg.wParam));  // keep it for the loop it belongs to
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= deadline) return condition();
    PumpPending();
    // Sleeps at most 10 ms but wakes early for new input, so messages are dispatched promptly
    // while a condition without any message is still polled.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

HWND FindThreadWindow(DWORD threadId, const wchar_t* className) {
  Search search{className, nullptr};
  EnumThreadWindows(threadId, &MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForThreadWindow(DWORD threadId, const wchar_t* className, DWORD timeoutMs) {
  HWND found = nullptr;
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!(found = FindThreadWindow(threadId, className)) && GetTickCount64() < deadline) Sleep(10);
  return found;
}

void SetText(HWND window, const char* utf8) {
  // Sent and not posted: the converted text is a temporary that lives until the call returns.
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(WideFromUtf8(utf8).c_str()));
}

std::string GetText(HWND window) {
  const int length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
  std::vector<wchar_t> wide(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(window, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()));
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
  // bytes includes the closing zero, which pop_back removes: "ab" gives 3 bytes and a text of 2.
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, &utf8[0], bytes, nullptr, nullptr);
  if (!utf8.empty()) utf8.pop_back();
  return utf8;
}

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

void PostKey(HWND window, UINT virtualKey) {
  const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  // The low word is the repeat count and the scan code starts at bit 16; the release also sets
  // bits 30 and 31, for a key that was down and is going up. Enter, with scan code 0x1C, gives
  // 0x001C0001 and then 0xC01C0001.
  PostMessageW(window, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
  PostMessageW(window, WM_KEYUP, virtualKey, 1 | (scan << 16) | (3u << 30));
}

void PostChar(HWND window, wchar_t character) {
  PostMessageW(window, WM_CHAR, character, 1);
}

void PostClick(HWND window, int x, int y) {
  const LPARAM point = MAKELPARAM(x, y);
  PostMessageW(window, WM_MOUSEMOVE, 0, point);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
  PostMessageW(window, WM_LBUTTONUP, 0, point);
}

void ClickButton(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

INT_PTR RunModal(const std::function<INT_PTR()>& run,
                 const std::function<void(HWND dialog)>& script, DWORD timeoutMs) {
  // Taken before the thread starts, since inside it GetCurrentThreadId would name the driver and
  // the dialog would not be found.
  const DWORD owner = GetCurrentThreadId();
  std::thread driver([&] {
    HWND dialog = WaitForThreadWindow(owner, L"#32770", timeoutMs);
    if (dialog) script(dialog);
    // Whatever the script did, the modal run must end within the wait.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (IsWindow(dialog) && IsWindowVisible(dialog) && GetTickCount64() < deadline) Sleep(10);
    // Searched afresh, because the dialog still up may be another than the one the script was
    // given.
    HWND left = FindThreadWindow(owner, L"#32770");
    if (!left) return;
    PostMessageW(left, WM_CLOSE, 0, 0);
    // A dialog that refuses to close (a lock) after a script that failed half-way would keep
    // the test waiting until the runner kills it, with its report lost: end the modal loop.
    const ULONGLONG closeDeadline = GetTickCount64() + 5000;
    while (IsWindow(left) && IsWindowVisible(left) && GetTickCount64() < closeDeadline) Sleep(10);
    if (IsWindow(left) && IsWindowVisible(left)) PostThreadMessageW(owner, WM_QUIT, 0, 0);
  });
  const INT_PTR result = run();
  // The driver uses this call's variables by reference, so it must end before they go. When run()
  // returns without having shown a dialog, this waits until the driver's search times out.
  driver.join();
  return result;
}

void DropQuitMessage() {
  MSG msg;
  // The filter takes WM_QUIT alone and leaves other messages queued for their windows.
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

}  // namespace testing_support
