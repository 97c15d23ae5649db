#pragma once
#include <windows.h>

#include <atomic>

namespace tolvakit {

// Keeps the calling thread's window messages moving while another thread works: disables the
// window (null: the thread's main window, if it has one), then, while the flag is nonzero and
// for at most milliseconds, dispatches every queued message except mouse and keyboard input,
// with the wait cursor shown; enables the window again at the end. False when the time ran out
// with the flag still set.
bool WaitWhileFlag(const std::atomic<int>& flag, HWND window, DWORD milliseconds);

// Dispatches every queued message of the thread; with dropInput, mouse, keyboard and
// non-client mouse messages are taken and dropped.
void DrainMessages(bool dropInput);

}  // namespace tolvakit
