#pragma once
// One lasting thread that runs a job each time it is woken. A job that runs every second on a
// thread of its own costs a thread start each time, which under Wine is a round of server calls
// and DLL notifications; a thread that sleeps between runs costs nothing while it waits.
#include <windows.h>

#include <functional>

#include "thread/BoundedThread.h"

class CWakeWorker {
 public:
  static constexpr DWORD kStopMs = 5000;

  explicit CWakeWorker(std::function<void()> job) : m_job(std::move(job)) {}
  // Stops the worker (bounded); a job still running then keeps the events and the job alive.
  ~CWakeWorker();
  CWakeWorker(const CWakeWorker&) = delete;
  CWakeWorker& operator=(const CWakeWorker&) = delete;

  // Has the job run once more on the worker (started by the first wake). Wakes that come while
  // the job runs make one more run, not one each. False when the worker could not be started or
  // is stopped.
  bool Wake();
  // Tells the worker to end after the run under way, if any, without waiting. Later wakes fail.
  void RequestStop();
  // Ends the worker as RequestStop does and waits up to ms for it (never call it from the job);
  // false when a run is still under way then (reported). Wake and Stop are called from one
  // thread, the owner's.
  bool Stop(DWORD ms = kStopMs);

 private:
  static DWORD WINAPI Main(void* self);
  bool Start();

  std::function<void()> m_job;
  HANDLE m_wake = nullptr;
  HANDLE m_stop = nullptr;
  wvthread::BoundedThread m_thread{"wake worker"};
  bool m_stopped = false;
};
