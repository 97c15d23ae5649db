#pragma once
// One lasting thread that runs a job each time it is woken. A job that runs every second on a
// thread of its own costs a thread start each time, which under Wine is a round of server calls
// and DLL notifications; a thread that sleeps between runs costs nothing while it waits.
#include <windows.h>

#include <functional>

class CWakeWorker {
 public:
  explicit CWakeWorker(std::function<void()> job) : m_job(std::move(job)) {}
  ~CWakeWorker() { Stop(); }
  CWakeWorker(const CWakeWorker&) = delete;
  CWakeWorker& operator=(const CWakeWorker&) = delete;

  // Has the job run once more on the worker (started by the first wake). Wakes that come while
  // the job runs make one more run, not one each. False when the worker could not be started or
  // is stopped.
  bool Wake();
  // Ends the worker after the run under way, if any, and waits for it (never call it from the
  // job). Later wakes fail. Wake and Stop are called from one thread, the owner's.
  void Stop();

 private:
  static DWORD WINAPI Main(void* self);
  bool Start();

  std::function<void()> m_job;
  HANDLE m_wake = nullptr;
  HANDLE m_stop = nullptr;
  HANDLE m_thread = nullptr;
  bool m_stopped = false;
};
