#pragma once
#include <windows.h>

#include <functional>

namespace wvthread {

// Every thread of the suite starts here, under a name its owner gives (the thread start seam
// can refuse the starts of one name; late-thread reports show it). Returns the thread's handle,
// which the caller keeps and waits for, or null when the thread could not start: then nothing
// ran and a body given was dropped.
HANDLE StartThread(const char* name, LPTHREAD_START_ROUTINE main, void* param, DWORD* id = nullptr);
HANDLE StartThread(const char* name, std::function<void()> body, DWORD* id = nullptr);

}  // namespace wvthread
