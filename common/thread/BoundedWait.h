#pragma once
#include <windows.h>

namespace wvthread {

// Waits up to milliseconds for handle while answering the messages other threads send to this
// thread's windows, so a window's thread and a worker that sends to it cannot wait for each
// other. Returns WAIT_OBJECT_0 when the handle was signalled, else WAIT_TIMEOUT (or WAIT_FAILED);
// fits ThreadHandles::Waiter.
DWORD WaitServingSentMessages(HANDLE handle, DWORD milliseconds);

// Waits milliseconds while answering the messages other threads send to this thread's windows.
void SleepServingSentMessages(DWORD milliseconds);

// A plain wait, or one that answers sent messages (on a window's thread while a worker may send).
enum class WaitKind { kPlain, kServingSentMessages };
bool WaitForHandle(HANDLE handle, DWORD milliseconds, WaitKind kind);

}  // namespace wvthread
