#pragma once
#include <windows.h>

#include <functional>

namespace wvthread {

// Threads of the suite start here, under a name their owner gives. Returns the thread's handle,
// which the caller keeps and waits for, or null when the thread could not start: then nothing
// ran and the body was dropped. id, when given, receives the thread's id.
HANDLE StartThread(const char* name, std::function<void()> body, DWORD* id = nullptr);

}  // namespace wvthread
