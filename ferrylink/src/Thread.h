#pragma once
#include <windows.h>

#include <functional>

namespace ferrylink {

// One Win32 thread owned by an object. The owner makes the body return (a flag, an event, a
// closed socket) and then joins; destruction joins too.
class Thread {
 public:
  Thread() = default;
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  bool Start(std::function<void()> body);
  // Waits a bounded time for the body to return; false when it still runs then (reported, and
  // let go): its owner then keeps what the thread uses. Ending it by force could leave a lock it
  // holds (the heap's) taken for good.
  bool Join();
  bool Started() const { return handle_ != nullptr; }

 private:
  static DWORD WINAPI Run(void* body);
  HANDLE handle_ = nullptr;
};

}  // namespace ferrylink
