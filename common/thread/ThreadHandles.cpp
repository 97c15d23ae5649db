#include "thread/ThreadHandles.h"

#include <algorithm>

namespace wvthread {

ThreadHandles::~ThreadHandles() {
  for (HANDLE thread : threads_) CloseHandle(thread);
}

void ThreadHandles::CloseEndedLocked() {
  auto ended = std::remove_if(threads_.begin(), threads_.end(), [](HANDLE thread) {
    if (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0) return false;
    CloseHandle(thread);
    return true;
  });
  threads_.erase(ended, threads_.end());
}

void ThreadHandles::Keep(HANDLE thread) {
  if (!thread) return;
  std::lock_guard<std::mutex> hold(lock_);
  // Looked through once the list has doubled, so a server with a thousand threads does not
  // ask after each of them whenever it starts one.
  if (threads_.size() >= closeEndedAt_) {
    CloseEndedLocked();
    closeEndedAt_ = std::max(kFirstCloseEndedAt, 2 * threads_.size());
  }
  threads_.push_back(thread);
}

bool ThreadHandles::WaitAll(DWORD milliseconds, const Waiter& waiter) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    HANDLE running = nullptr;
    {
      std::lock_guard<std::mutex> hold(lock_);
      CloseEndedLocked();
      if (threads_.empty()) return true;
      // A duplicate, so that Keep may close the kept one meanwhile.
      if (!DuplicateHandle(GetCurrentProcess(), threads_.front(), GetCurrentProcess(), &running, SYNCHRONIZE,
                           FALSE, 0)) {
        return false;
      }
    }
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    const DWORD result = waiter ? waiter(running, left) : WaitForSingleObject(running, left);
    CloseHandle(running);
    if (result != WAIT_OBJECT_0 && GetTickCount64() >= deadline) return false;
  }
}

}  // namespace wvthread
