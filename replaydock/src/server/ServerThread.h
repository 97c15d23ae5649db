#pragma once
#include <atomic>
#include <functional>

#include "thread/ThreadHandles.h"

namespace replaydock {

// Runs `body` on a new thread with a small stack. `running` counts the thread while its body
// runs, and `threads` keeps its handle, so an owner can wait for all of its threads to end.
// False when no thread could be started.
bool StartServerThread(std::function<void()> body, std::atomic<int>* running, wvthread::ThreadHandles* threads);

}  // namespace replaydock
