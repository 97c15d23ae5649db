#include "ServerThread.h"

#include <windows.h>

#include <memory>
#include <new>

namespace replaydock {

namespace {

// Sessions and senders keep frames and answers on the heap: a small stack lets a server hold
// a thousand streams without reserving gigabytes of address space on the 32-bit target.
constexpr SIZE_T kStackBytes = 256 * 1024;

struct ThreadStart {
  std::function<void()> body;
  std::atomic<int>* running;
};

DWORD WINAPI RunThread(void* argument) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(argument));
  start->body();
  start->body = nullptr;  // free what the body holds before the count drops
  --*start->running;
  return 0;
}

}  // namespace

bool StartServerThread(std::function<void()> body, std::atomic<int>* running, wvthread::ThreadHandles* threads) {
  auto start = std::make_unique<ThreadStart>(ThreadStart{std::move(body), running});
  ++*running;
  HANDLE thread = CreateThread(nullptr, kStackBytes, &RunThread, start.get(),
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) {
    --*running;
    return false;
  }
  start.release();  // the thread owns it now
  try {
    threads->Keep(thread);
  } catch (const std::bad_alloc&) {
    CloseHandle(thread);  // it runs on, still counted in `running`
  }
  return true;
}

}  // namespace replaydock
