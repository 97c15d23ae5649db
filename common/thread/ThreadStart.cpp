#include "thread/ThreadStart.h"

namespace wvthread {

namespace {

DWORD WINAPI RunBody(void* param) {
  auto* body = static_cast<std::function<void()>*>(param);
  (*body)();
  delete body;
  return 0;
}

}  // namespace

HANDLE StartThread(const char* name, std::function<void()> body, DWORD* id) {
  (void)name;
  DWORD ignored = 0;
  if (!id) id = &ignored;
  *id = 0;
  auto* owned = new std::function<void()>(std::move(body));
  HANDLE thread = CreateThread(nullptr, 0, &RunBody, owned, 0, id);
  if (!thread) delete owned;
  return thread;
}

}  // namespace wvthread
