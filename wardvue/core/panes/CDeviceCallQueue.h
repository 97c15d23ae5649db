#pragma once
// One worker thread that runs a pane's device calls in the order they were asked for, so a
// camera that does not answer holds up neither the window nor the next operator action's
// place in line (a release never overtakes its press). Jobs post their results to the pane's
// window themselves; the queue never touches a window.
#include <windows.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class CDeviceCallQueue {
 public:
  CDeviceCallQueue();
  // Runs the jobs already queued, then ends the worker (each device call is bounded by the
  // device module's own time limits).
  ~CDeviceCallQueue();
  CDeviceCallQueue(const CDeviceCallQueue&) = delete;
  CDeviceCallQueue& operator=(const CDeviceCallQueue&) = delete;

  void Post(std::function<void()> job);
  // Waits until every job queued so far has run (for tests and orderly shutdown).
  void WaitIdle();

 private:
  void Run();

  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool running_job_ = false;
  bool stopping_ = false;
  std::thread worker_;
};
