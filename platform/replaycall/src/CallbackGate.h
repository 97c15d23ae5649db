#pragma once
#include <windows.h>

#include <atomic>
#include <mutex>

namespace replaycall {

// The one way a thread of the library calls the user's callbacks. Once shut, no callback
// starts any more; Shut waits, within its bound, for one that is running to return, so the
// caller knows whether what the callback uses may go.
class CallbackGate {
 public:
  // Runs call unless the gate is shut. A callback may call back into the library, even to shut
  // this gate: its own thread passes.
  template <class Call>
  void Pass(Call call) {
    std::lock_guard<std::recursive_timed_mutex> hold(lock_);
    if (!shut_) call();
  }

  // True when no callback runs now or will run; false when one still ran after milliseconds.
  bool Shut(DWORD milliseconds);

 private:
  std::recursive_timed_mutex lock_;
  std::atomic<bool> shut_{false};
};

}  // namespace replaycall
