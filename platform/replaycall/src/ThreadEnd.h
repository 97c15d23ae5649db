#pragma once
#include <cstdint>

#include "CallbackGate.h"
#include "thread/OwnThread.h"

namespace replaycall {

// Ends what a thread of the library does for the user, once its socket is shut: shuts the gate
// on its callbacks and waits for the thread, each within its bound, letting go (with a log line)
// of what does not end in time. A callback that ends its own login or stream lets its thread go
// at once. RC_OK, or RC_ERR_WAIT when the thread was still inside a callback. kind and id name
// the thread in the log ("stream", 65536).
int EndThread(CallbackGate& gate, wvthread::OwnThread& thread, const char* kind, uint32_t id);

}  // namespace replaycall
