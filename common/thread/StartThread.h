#pragma once
#include <windows.h>

#include <functional>

namespace wvthread {

// Starts a thread that runs body; body is freed on the thread when it returns. The thread's
// handle (the caller keeps and closes it), or null when no thread could start: body then never
// runs. id, when given, receives the thread's id.
HANDLE StartThread(std::function<void()> body, DWORD* id = nullptr);

}  // namespace wvthread
