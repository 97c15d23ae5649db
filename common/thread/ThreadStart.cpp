/*
 * Starts threads after asking the seam whether a start under this name is refused. The overload
 * for a body goes through the same check with a heap copy: RunBody deletes it on the new thread,
 * or the overload does when nothing started.
 */
#include "thread/ThreadStart.h"

#include "seams/Seams.h"

namespace wvthread {

namespace {

DWORD WINAPI RunBody(void* param) {
  auto* body = static_cast<std::function<void()>*>(param);
  (*body)();
  delete body;
  return 0;
}

}  // namespace

HANDLE StartThread(const char* name, LPTHREAD_START_ROUTINE main, void* param, DWORD* id) {
  DWORD ignored = 0;
  if (!id) id = &ignored;
  *id = 0;
  if (seams::ThreadStartRefused(name)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return CreateThread(nullptr, 0, main, param, 0, id);
}

HANDLE StartThread(const char* name, std::function<void()> body, DWORD* id) {
  auto* owned = new std::function<void()>(std::move(body));
  HANDLE thread = StartThread(name, &RunBody, owned, id);
  if (!thread) delete owned;
  return thread;
}

}  // namespace wvthread
