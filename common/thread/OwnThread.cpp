#include "OwnThread.h"

#include "thread/ThreadStart.h"

namespace wvthread {

bool OwnThread::Start(std::function<void()> body) {
  Join(INFINITE);
  thread_ = StartThread("library thread", std::move(body), &id_);
  return thread_ != nullptr;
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
