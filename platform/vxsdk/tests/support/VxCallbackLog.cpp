/*
 * Collects what the callbacks deliver, on whatever thread they come, for a test to read or wait
 * for. The static callbacks find their log through the user pointer, which must not be null, and
 * append under the mutex. Readers work on copies taken under that mutex, so a wait leaves it free
 * between checks.
 */
#include "support/VxCallbackLog.h"

#include <chrono>

#include "support/TempDir.h"

namespace vx_test {

int __stdcall VxCallbackLog::OnEvent(unsigned channel, int code, void*, int value, void* user) {
  auto* self = static_cast<VxCallbackLog*>(user);
  std::lock_guard<std::mutex> hold(self->mutex_);
  self->events_.push_back(Event{channel, code, value, GetCurrentThreadId()});
  return 0;
}

int __stdcall VxCallbackLog::OnMessage(unsigned channel, int type, void* data, int length, void* user) {
  auto* self = static_cast<VxCallbackLog*>(user);
  std::lock_guard<std::mutex> hold(self->mutex_);
  // Null data becomes an empty string; otherwise exactly length bytes are kept, zero bytes
  // included.
  self->alarms_.push_back(Alarm{channel, type, data ? std::string(static_cast<char*>(data), length) : std::string()});
  return 0;
}

std::vector<VxCallbackLog::Event> VxCallbackLog::Events() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return events_;
}

std::vector<int> VxCallbackLog::Codes() const {
  std::vector<int> codes;
  for (const Event& event : Events()) codes.push_back(event.code);
  return codes;
}

std::vector<VxCallbackLog::Alarm> VxCallbackLog::Alarms() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return alarms_;
}

size_t VxCallbackLog::CountOf(int code) const {
  size_t count = 0;
  for (const Event& event : Events()) count += event.code == code;
  return count;
}

bool VxCallbackLog::WaitForCount(int code, size_t count, int milliseconds) const {
  return testing_support::WaitUntil([&] { return CountOf(code) >= count; }, std::chrono::milliseconds(milliseconds));
}

}  // namespace vx_test
