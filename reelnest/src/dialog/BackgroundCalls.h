#pragma once
#include <windows.h>

#include <functional>

#include "thread/ThreadHandles.h"

// The dialog's calls that wait on the network (logging in, opening a recording), each on a
// thread of its own so the window stays responsive. A call works on copies of what it needs and
// posts its result to the window, never touching the dialog, so the dialog can let go of a call
// that outlives its end.
class BackgroundCalls {
 public:
  // False when no thread could be started: the call did not run.
  bool Run(std::function<void()> call);
  // Waits up to milliseconds for every call to end; false (with a log line) when some still run.
  bool WaitAll(DWORD milliseconds);

 private:
  wvthread::ThreadHandles threads_;
};
