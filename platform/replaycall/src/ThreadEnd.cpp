#include "ThreadEnd.h"

#include "LibraryLog.h"
#include "Replaycall.h"

namespace replaycall {

namespace {
// A callback that has not returned after this long is left running (its caller hears of it).
constexpr DWORD kCallbackWaitMs = 3000;
// The thread, woken by its socket's shutdown, ends within one poll step; this is the bound.
constexpr DWORD kThreadJoinMs = 3000;
}  // namespace

int EndThread(CallbackGate& gate, wvthread::OwnThread& thread, const char* kind, uint32_t id) {
  if (!gate.Shut(kCallbackWaitMs)) {
    LogLine("%s %u: its thread was still inside a callback after %lu ms; it is left to end on its own", kind, id,
            kCallbackWaitMs);
    thread.Join(0);
    return RC_ERR_WAIT;
  }
  if (thread.IsCurrent()) {
    thread.Join(0);
  } else if (!thread.Join(kThreadJoinMs)) {
    LogLine("%s %u: its thread did not end within %lu ms; it is left to end on its own", kind, id, kThreadJoinMs);
  }
  return RC_OK;
}

}  // namespace replaycall
