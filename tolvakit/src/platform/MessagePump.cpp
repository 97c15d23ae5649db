/*
 * Runs the calling thread's message queue by hand, either until another thread clears a flag or
 * until the queue is empty. Dropped messages are still removed from the queue, so they are not
 * delivered later.
 */
#include "MessagePump.h"

namespace tolvakit {

namespace {

bool IsMouseOrKey(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= 0x209) || (message >= WM_KEYFIRST && message <= 0x109);
}

bool IsNonClientMouse(UINT message) { return message >= 0xA0 && message <= 0xA9; }

BOOL CALLBACK TakeUnownedVisible(HWND window, LPARAM found) {
  // TRUE goes on to the next window; FALSE stops at the first match, leaving null in the result
  // when there is none.
  if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The thread's main window: its first visible top-level window that no other window owns.
HWND ThreadMainWindow() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), TakeUnownedVisible, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

bool WaitWhileFlag(const std::atomic<int>& flag, HWND window, DWORD milliseconds) {
  HWND disabled = window ? window : ThreadMainWindow();
  if (disabled) EnableWindow(disabled, FALSE);
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  while (flag.load() != 0 && GetTickCount64() < deadline) {
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    bool dispatched = false;
    MSG message;
    while (flag.load() != 0 && PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (IsMouseOrKey(message.message)) continue;
      TranslateMessage(&message);
      DispatchMessage(&message);
      dispatched = true;
    }
    // With nothing dispatched the thread yields for a moment instead of spinning on the flag.
    if (!dispatched) Sleep(1);
    SetCursor(previous);
  }
  if (disabled) EnableWindow(disabled, TRUE);
  // The flag is read once more, so work that finishes right at the deadline still counts as done.
  return flag.load() == 0;
}

void DrainMessages(bool dropInput) {
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (dropInput && (IsMouseOrKey(message.message) || IsNonClientMouse(message.message))) continue;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

}  // namespace tolvakit
