#pragma once
// Holds a thread inside a callback until the test lets it go, so a test can stop the callback's
// owner while the thread is still in there.
#include <windows.h>

namespace testing_support {

class CallbackGate {
 public:
  CallbackGate();
  ~CallbackGate();  // lets every held thread go
  CallbackGate(const CallbackGate&) = delete;
  CallbackGate& operator=(const CallbackGate&) = delete;

  // Called from the callback: says it has entered, then blocks until Release (or, so that a
  // failed test cannot hang, for at most two minutes). Returns false when Release did not come.
  bool Hold();
  // True once a thread has entered Hold, within milliseconds.
  bool WaitEntered(DWORD milliseconds) const;
  // Lets the held threads go, and every later one pass at once.
  void Release();

 private:
  HANDLE entered_;
  HANDLE released_;
};

}  // namespace testing_support
