#pragma once
#include <windows.h>

#include <functional>
#include <mutex>
#include <vector>

namespace wvthread {

// The handles of threads that run on their own, kept so that their owner can wait until each
// has really ended. A thread that has only said it is done (a count it lowered, a message it
// posted) still runs its own end: the runtime frees what it kept for the thread under the heap
// lock, and a process that ends meanwhile can hang for good in Wine's exit on that lock.
class ThreadHandles {
 public:
  // Waits on one handle up to the given time; returns WaitForSingleObject's result.
  using Waiter = std::function<DWORD(HANDLE thread, DWORD milliseconds)>;

  ThreadHandles() = default;
  ~ThreadHandles();  // closes the handles; waiting is the owner's, with WaitAll
  ThreadHandles(const ThreadHandles&) = delete;
  ThreadHandles& operator=(const ThreadHandles&) = delete;

  // Takes over the handle of a started thread. Those of threads that ended are closed here
  // now and then, so the list stays about as long as the threads still running.
  void Keep(HANDLE thread);
  // Waits until every thread kept has ended or the time is up; true when all ended. waiter (by
  // default a plain wait) lets a window's thread serve the messages sent to it meanwhile.
  bool WaitAll(DWORD milliseconds, const Waiter& waiter = nullptr);

 private:
  void CloseEndedLocked();

  std::mutex lock_;
  std::vector<HANDLE> threads_;
  size_t closeEndedAt_ = kFirstCloseEndedAt;
  static constexpr size_t kFirstCloseEndedAt = 16;
};

}  // namespace wvthread
