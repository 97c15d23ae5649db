/*
 * Passes the body to the new thread as a heap copy, which RunBody deletes after the call, or
 * StartThread itself when CreateThread fails.
 */
#include "thread/StartThread.h"

namespace wvthread {

namespace {

DWORD WINAPI RunBody(void* body) {
  auto* owned = static_cast<std::function<void()>*>(body);
  (*owned)();
  delete owned;
  return 0;
}

}  // namespace

HANDLE StartThread(std::function<void()> body, DWORD* id) {
  auto* owned = new std::function<void()>(std::move(body));
  DWORD started = 0;
  HANDLE thread = CreateThread(nullptr, 0, &RunBody, owned, 0, &started);
  if (!thread) {
    delete owned;
    return nullptr;
  }
  if (id) *id = started;
  return thread;
}

}  // namespace wvthread
