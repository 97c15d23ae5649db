#pragma once
// One worker thread that runs a pane's device calls in the order they were asked for, so a
// camera that does not answer holds up neither the window nor the next operator action's
// place in line (a release never overtakes its press). Jobs post their results to the pane's
// window themselves; the queue never touches a window.
#include <windows.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class CDeviceCallQueue {
 public:
  static constexpr DWORD kStopMs = 5000;

  CDeviceCallQueue() = default;
  // Ends the worker once it has run the jobs already queued, waiting up to kStopMs: a worker
  // still in a device call then is let go (it keeps the queue's state and ends on its own).
  ~CDeviceCallQueue();
  CDeviceCallQueue(const CDeviceCallQueue&) = delete;
  CDeviceCallQueue& operator=(const CDeviceCallQueue&) = delete;

  // Queues the job, starting the worker first when there is none; false (and the job dropped)
  // when the worker cannot start.
  bool Post(std::function<void()> job);
  // Waits until every job queued so far has run (for tests and orderly shutdown).
  void WaitIdle();

 private:
  // What the worker uses: it holds it too, so a worker let go never reaches a freed queue.
  struct State {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    bool runningJob = false;
    bool stopping = false;
  };
  static void Run(State& state);

  std::shared_ptr<State> state_ = std::make_shared<State>();
  HANDLE worker_ = nullptr;
};
