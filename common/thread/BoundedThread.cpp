/*
 * Keeps one thread handle and asks that handle, not a flag, whether the thread still runs. Start
 * refuses while it does, and otherwise closes the ended thread's handle before it stores the new
 * one. Stop closes the handle only after its wait succeeded.
 */
#include "thread/BoundedThread.h"

#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"

namespace wvthread {

BoundedThread::~BoundedThread() { Close(); }

void BoundedThread::Close() {
  if (thread_) CloseHandle(thread_);
  thread_ = nullptr;
  id_ = 0;
}

bool BoundedThread::Start(std::function<void()> body) {
  if (Running()) return false;
  Close();
  thread_ = StartThread(name_, std::move(body), &id_);
  return thread_ != nullptr;
}

bool BoundedThread::Start(LPTHREAD_START_ROUTINE main, void* param) {
  if (Running()) return false;
  Close();
  thread_ = StartThread(name_, main, param, &id_);
  return thread_ != nullptr;
}

bool BoundedThread::Stop(DWORD milliseconds, WaitKind kind) {
  if (!thread_) return true;
  // A thread's handle is signalled only when it ends, so waiting here would use up the bound for
  // nothing.
  if (IsCurrent()) return false;
  if (!WaitForHandle(thread_, milliseconds, kind)) {
    ReportLateThread(name_, milliseconds);
    return false;
  }
  Close();
  return true;
}

void BoundedThread::Abandon() { Close(); }

bool BoundedThread::Running() const { return thread_ && WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT; }

}  // namespace wvthread
