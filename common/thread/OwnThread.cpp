/*
 * Runs a body on a thread whose handle Join gives up whether or not the thread has ended. Start
 * first joins the previous thread without a bound.
 */
#include "OwnThread.h"

#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"

namespace wvthread {

bool OwnThread::Start(std::function<void()> body) {
  Join(INFINITE);
  thread_ = StartThread(name_, std::move(body), &id_);
  return thread_ != nullptr;
}

bool OwnThread::Join(DWORD milliseconds) {
  if (!thread_) return true;
  // Under INFINITE a wait for itself would never return.
  const bool onItself = GetCurrentThreadId() == id_;
  const bool ended = !onItself && WaitForSingleObject(thread_, milliseconds) == WAIT_OBJECT_0;
  if (!onItself && !ended) ReportLateThread(name_, milliseconds);
  CloseHandle(thread_);
  thread_ = nullptr;
  id_ = 0;
  return ended;
}

}  // namespace wvthread
