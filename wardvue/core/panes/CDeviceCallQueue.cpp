/*
 * Runs posted jobs one at a time on a worker thread that the first Post starts. Post appends to
 * the shared State under its lock and signals wake; Run takes the front job and signals idle when
 * nothing is left. The destructor sets stopping, after which Run still empties the queue before it
 * ends.
 */
#include "panes/CDeviceCallQueue.h"

#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"

CDeviceCallQueue::~CDeviceCallQueue() {
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  if (!worker_) return;
  if (WaitForSingleObject(worker_, kStopMs) != WAIT_OBJECT_0) wvthread::ReportLateThread("device calls", kStopMs);
  CloseHandle(worker_);
}

bool CDeviceCallQueue::Post(std::function<void()> job) {
  if (!worker_) {
    std::shared_ptr<State> state = state_;
    worker_ = wvthread::StartThread("device calls", [state] { Run(*state); });
    if (!worker_) return false;
  }
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->jobs.push_back(std::move(job));
  }
  state_->wake.notify_one();
  return true;
}

void CDeviceCallQueue::WaitIdle() {
  std::unique_lock<std::mutex> hold(state_->lock);
  state_->idle.wait(hold, [this] { return state_->jobs.empty() && !state_->runningJob; });
}

void CDeviceCallQueue::Run(State& state) {
  std::unique_lock<std::mutex> hold(state.lock);
  for (;;) {
    state.wake.wait(hold, [&state] { return state.stopping || !state.jobs.empty(); });
    if (state.jobs.empty()) break;  // stopping, and nothing left to run
    std::function<void()> job = std::move(state.jobs.front());
    state.jobs.pop_front();
    state.runningJob = true;
    // Unlocked during the job, so Post does not block behind a slow device call. The job has
    // already left the deque, so runningJob is what keeps WaitIdle waiting.
    hold.unlock();
    job();
    hold.lock();
    state.runningJob = false;
    if (state.jobs.empty()) state.idle.notify_all();
  }
  state.idle.notify_all();
}
