#pragma once
#include <windows.h>

#include <functional>

namespace wvthread {

// A thread of the library. Its body keeps what it uses alive (by shared pointers), so a thread
// that does not end in time can be let go without leaving it anything freed.
class OwnThread {
 public:
  // name: the thread's name for the start seam and the late-thread report.
  explicit OwnThread(const char* name = "library thread") : name_(name) {}
  ~OwnThread() { Join(INFINITE); }
  OwnThread(const OwnThread&) = delete;
  OwnThread& operator=(const OwnThread&) = delete;

  bool Start(std::function<void()> body);
  bool Started() const { return thread_ != nullptr; }
  bool IsCurrent() const { return thread_ && GetCurrentThreadId() == id_; }
  // Waits up to milliseconds for the body to return. On the thread itself, or when the time runs
  // out, the thread is let go instead (and reported as late) and ends on its own; then the
  // result is false.
  bool Join(DWORD milliseconds);

 private:
  const char* name_;
  HANDLE thread_ = nullptr;
  DWORD id_ = 0;
};

}  // namespace wvthread
