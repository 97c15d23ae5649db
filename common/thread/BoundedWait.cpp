/*
 * Waits against a fixed end time, so messages served on the way use up the bound instead of
 * starting it anew. WaitForHandle chooses between such a wait and a plain one.
 */
#include "thread/BoundedWait.h"

namespace wvthread {

DWORD WaitServingSentMessages(HANDLE handle, DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now >= end ? 0 : static_cast<DWORD>(end - now);
    const DWORD woke = MsgWaitForMultipleObjects(1, &handle, FALSE, left, QS_SENDMESSAGE);
    // WAIT_OBJECT_0 + 1 stands for a sent message; the handle, a timeout or a failure ends the
    // wait.
    if (woke != WAIT_OBJECT_0 + 1) return woke;
    MSG message;
    // Peeking is what runs the window procedure for sent messages; posted ones stay queued.
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    // Ends the loop when messages keep coming after the time is up, with a last look at the
    // handle.
    if (left == 0) return WaitForSingleObject(handle, 0);
  }
}

void SleepServingSentMessages(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_SENDMESSAGE);
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

bool WaitForHandle(HANDLE handle, DWORD milliseconds, WaitKind kind) {
  const DWORD result = kind == WaitKind::kServingSentMessages ? WaitServingSentMessages(handle, milliseconds)
                                                               : WaitForSingleObject(handle, milliseconds);
  return result == WAIT_OBJECT_0;
}

}  // namespace wvthread
