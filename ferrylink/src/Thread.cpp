#include "Thread.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace ferrylink {

namespace {
constexpr DWORD kJoinLimitMs = 10000;
}

Thread::~Thread() { Join(); }

bool Thread::Start(std::function<void()> body) {
  if (handle_) return false;
  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  handle_ = CreateThread(nullptr, 0, &Thread::Run, owned.get(), 0, nullptr);
  if (!handle_) return false;
  owned.release();  // the thread owns it now
  return true;
}

void Thread::Join() {
  if (!handle_) return;
  if (GetCurrentThreadId() != GetThreadId(handle_)) {
    if (WaitForSingleObject(handle_, kJoinLimitMs) == WAIT_TIMEOUT) TerminateThread(handle_, 1);
  }
  CloseHandle(handle_);
  handle_ = nullptr;
}

DWORD WINAPI Thread::Run(void* body) {
  std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(body));
  // An exception that left a thread would end the whole client program: it ends the thread,
  // with a word on the console.
  try {
    (*owned)();
  } catch (const std::exception& error) {
    std::printf("ferrylink: a thread ended on an error: %s\n", error.what());
    return 1;
  } catch (...) {
    std::printf("ferrylink: a thread ended on an unknown error\n");
    return 1;
  }
  return 0;
}

}  // namespace ferrylink
