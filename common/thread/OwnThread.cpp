#include "OwnThread.h"

namespace wvthread {

bool OwnThread::Start(std::function<void()> body) {
  Join(INFINITE);
  auto* owned = new std::function<void()>(std::move(body));
  thread_ = CreateThread(nullptr, 0, &OwnThread::Main, owned, 0, &id_);
  if (!thread_) delete owned;
  return thread_ != nullptr;
}

DWORD WINAPI OwnThread::Main(void* body) {
  auto* owned = static_cast<std::function<void()>*>(body);
  (*owned)();
  delete owned;
  return 0;
}

bool OwnThread::Join(DWORD milliseconds) {
  if (!thread_) return true;
  const bool ended = GetCurrentThreadId() != id_ && WaitForSingleObject(thread_, milliseconds) == WAIT_OBJECT_0;
  CloseHandle(thread_);
  thread_ = nullptr;
  id_ = 0;
  return ended;
}

}  // namespace wvthread
