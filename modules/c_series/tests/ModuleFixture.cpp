/*
 * The static callbacks check each block from the module and store its code under the log's mutex,
 * while the waiting methods poll those counts from the test's thread. A block that fails its
 * checks is dropped silently, so it shows up as a missing count or a wait that runs out. The
 * feeder sends frames from its own thread until it is destroyed.
 */
#include "ModuleFixture.h"

#include <algorithm>
#include <chrono>

#include "support/TempDir.h"

void __stdcall CBlockLog::OnEvent(char letter, void* block, void* user) {
  auto* log = static_cast<CBlockLog*>(user);
  const auto* event = static_cast<const DeviceEventBlock*>(block);
  if (letter != 'C' || event->value != 4 || !event->detail || std::string(event->detail->tag, 4) != "EVTH" ||
      event->detail->eventCode != event->eventCode)
    return;  // a malformed block never counts
  std::lock_guard<std::mutex> hold(log->mutex_);
  log->events_.push_back(event->eventCode);
}

void __stdcall CBlockLog::OnAlarm(char letter, void* block, void* user) {
  auto* log = static_cast<CBlockLog*>(user);
  const auto* alarm = static_cast<const DeviceAlarmBlock*>(block);
  if (letter != 'C' || alarm->user != user || alarm->data || alarm->length != 0) return;
  std::lock_guard<std::mutex> hold(log->mutex_);
  log->alarmTypes_.push_back(alarm->alarmType);
}

std::vector<int> CBlockLog::Events() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return events_;
}

size_t CBlockLog::CountOf(int code) const {
  std::lock_guard<std::mutex> hold(mutex_);
  return static_cast<size_t>(std::count(events_.begin(), events_.end(), code));
}

size_t CBlockLog::Alarms() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return alarmTypes_.size();
}

bool CBlockLog::WaitForEvent(int code, size_t count) const {
  return Eventually([&] { return CountOf(code) >= count; });
}

bool CBlockLog::WaitForAlarms(size_t count) const {
  return Eventually([&] { return Alarms() >= count; });
}

// The thread is declared last in the class, so the flag and the counter exist before it reads
// them.
FrameFeeder::FrameFeeder(StubCamera* camera, std::string frame, int framesPerSecond)
    : thread_([this, camera, frame, framesPerSecond] {
        const DWORD start = GetTickCount();
        while (!stop_) {
          camera->SendFrame(frame);
          const int sent = ++sent_;
          // Due times count from the start, so one late frame does not delay the rest: at 10 a
          // second, frame 3 is due at 300 ms.
          const DWORD due = start + static_cast<DWORD>(sent * 1000 / framesPerSecond);
          const DWORD now = GetTickCount();
          // The signed difference survives a wrap of the tick count; zero or less means the next
          // frame goes out at once.
          if (static_cast<int>(due - now) > 0) Sleep(due - now);
        }
      }) {}

FrameFeeder::~FrameFeeder() {
  stop_ = true;
  thread_.join();
}

bool Eventually(const std::function<bool()>& condition, int seconds) {
  return testing_support::WaitUntil(condition, std::chrono::seconds(seconds));
}
