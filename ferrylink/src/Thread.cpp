#include "Thread.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"

namespace ferrylink {

namespace {
constexpr DWORD kJoinLimitMs = 10000;
}

Thread::~Thread() { Join(); }

bool Thread::Start(std::function<void()> body) {
  if (handle_) return false;
  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  handle_ = wvthread::StartThread("relay", &Thread::Run, owned.get());
  if (!handle_) return false;
  owned.release();  // the thread owns it now
  return true;
}

bool Thread::Join() {
  if (!handle_) return true;
  bool ended = true;
  if (GetCurrentThreadId() != GetThreadId(handle_) && WaitForSingleObject(handle_, kJoinLimitMs) != WAIT_OBJECT_0) {
    wvthread::ReportLateThread("relay", kJoinLimitMs);
    ended = false;
  }
  CloseHandle(handle_);
  handle_ = nullptr;
  return ended;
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
