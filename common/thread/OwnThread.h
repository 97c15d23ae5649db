#pragma once
#include <windows.h>

#include <functional>

namespace wvthread {

// A thread of the library. Its body keeps what it uses alive (by shared pointers), so a thread
// that does not end in time can be let go without leaving it anything freed.
class OwnThread {
 public:
  OwnThread() = default;
  ~OwnThread() { Join(INFINITE); }
  OwnThread(const OwnThread&) = delete;
  OwnThread& operator=(const OwnThread&) = delete;

  bool Start(std::function<void()> body);
  bool Started() const { return thread_ != nullptr; }
  bool IsCurrent() const { return thread_ && GetCurrentThreadId() == id_; }
  // Waits up to milliseconds for the body to return. On the thread itself, or when the time runs
  // out, the thread is let go instead and ends on its own; then the result is false.
  bool Join(DWORD milliseconds);

 private:
  HANDLE thread_ = nullptr;
  DWORD id_ = 0;
};

}  // namespace wvthread
