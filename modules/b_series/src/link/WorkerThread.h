#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace bseries {

// One restartable thread with an owned handle. The body runs to its end on its own (owners stop
// it with their flags); Join waits for that end for a bounded time.
class WorkerThread {
 public:
  WorkerThread() = default;
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Starts body unless the previous one still runs; false when it runs or cannot start.
  bool StartUnlessRunning(std::function<void()> body);
  bool Running() const { return running_; }
  // True when the body ended within the time (or never ran). From inside the body: false.
  bool Join(DWORD milliseconds);

 private:
  static DWORD WINAPI Main(void* param);

  std::mutex mutex_;
  HANDLE handle_ = nullptr;
  DWORD id_ = 0;
  std::atomic<bool> running_{false};
};

}  // namespace bseries
