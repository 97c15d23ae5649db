#include "panes/CDeviceCallQueue.h"

CDeviceCallQueue::CDeviceCallQueue() : worker_([this] { Run(); }) {}

CDeviceCallQueue::~CDeviceCallQueue() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void CDeviceCallQueue::Post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void CDeviceCallQueue::WaitIdle() {
  std::unique_lock<std::mutex> hold(lock_);
  idle_.wait(hold, [this] { return jobs_.empty() && !running_job_; });
}

void CDeviceCallQueue::Run() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    wake_.wait(hold, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) break;  // stopping, and nothing left to run
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    running_job_ = true;
    hold.unlock();
    job();
    hold.lock();
    running_job_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}
