#include "WorkerThread.h"

#include <memory>

#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"

namespace bseries {

namespace {
struct Launch {
  std::function<void()> body;
  std::atomic<bool>* running;
};
}  // namespace

WorkerThread::~WorkerThread() {
  if (handle_) CloseHandle(handle_);
}

bool WorkerThread::StartUnlessRunning(std::function<void()> body) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (running_) return false;
  if (handle_) {
    CloseHandle(handle_);
    handle_ = nullptr;
  }
  running_ = true;
  auto* launch = new Launch{std::move(body), &running_};
  handle_ = wvthread::StartThread("B-series link", &WorkerThread::Main, launch, &id_);
  if (!handle_) {
    delete launch;
    running_ = false;
    return false;
  }
  return true;
}

bool WorkerThread::Join(DWORD milliseconds) {
  HANDLE handle;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!handle_) return true;
    if (id_ == GetCurrentThreadId()) return false;
    // A copy of our own, so a restart that closes handle_ meanwhile cannot pull it away.
    if (!DuplicateHandle(GetCurrentProcess(), handle_, GetCurrentProcess(), &handle, SYNCHRONIZE, FALSE, 0))
      return false;
  }
  const bool ended = WaitForSingleObject(handle, milliseconds) == WAIT_OBJECT_0;
  CloseHandle(handle);
  // Its body keeps what it uses: a late thread is reported and ends on its own.
  if (!ended) wvthread::ReportLateThread("B-series link", milliseconds);
  return ended;
}

DWORD WINAPI WorkerThread::Main(void* param) {
  std::unique_ptr<Launch> launch(static_cast<Launch*>(param));
  launch->body();
  // Cleared before the body goes: the body may hold the last reference to this object's owner.
  *launch->running = false;
  launch.reset();
  return 0;
}

}  // namespace bseries
