/*
 * Copies the blocks of the module's event and alarm callbacks into entries that a test can read
 * later. The static callbacks find their log through the user value and append under mutex_, and
 * readers get copies taken under the same lock. The log has to outlive its registration, because
 * the callbacks write straight into it.
 */
#include "CallbackLog.h"

#include <chrono>

#include "DeviceCallbackBlocks.h"
#include "support/TempDir.h"

void __stdcall CallbackLog::OnEvent(char letter, void* block, void* user) {
  auto* self = static_cast<CallbackLog*>(user);
  const auto* event = static_cast<const DeviceEventBlock*>(block);
  // An event without detail keeps the empty tag and the record code -1.
  EventEntry entry{letter, event->channel, event->eventCode, event->value, "", -1, GetTickCount64()};
  if (event->detail) {
    // Exactly four characters are taken, so the tag needs no terminator.
    entry.tag.assign(event->detail->tag, 4);
    entry.recordCode = event->detail->eventCode;
  }
  std::lock_guard<std::mutex> hold(self->mutex_);
  self->events_.push_back(entry);
}

void __stdcall CallbackLog::OnAlarm(char letter, void* block, void* user) {
  auto* self = static_cast<CallbackLog*>(user);
  const auto* alarm = static_cast<const DeviceAlarmBlock*>(block);
  // Only the data pointer is kept, not the bytes behind it.
  AlarmEntry entry{letter, alarm->channel, alarm->alarmType, alarm->data, alarm->length, alarm->user, user,
                   GetTickCount64()};
  std::lock_guard<std::mutex> hold(self->mutex_);
  self->alarms_.push_back(entry);
}

std::vector<EventEntry> CallbackLog::Events() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return events_;
}

std::vector<int> CallbackLog::EventCodes() const {
  std::vector<int> codes;
  for (const EventEntry& entry : Events()) codes.push_back(entry.code);
  return codes;
}

std::vector<AlarmEntry> CallbackLog::Alarms() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return alarms_;
}

size_t CallbackLog::CountOf(int code) const {
  size_t count = 0;
  for (const EventEntry& entry : Events()) count += entry.code == code;
  return count;
}

size_t CallbackLog::Total() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return events_.size() + alarms_.size();
}

bool CallbackLog::WaitForCount(int code, size_t count, int milliseconds) const {
  // CountOf takes and releases the lock at each poll, so callbacks can go on adding entries during
  // the wait.
  return testing_support::WaitUntil([&] { return CountOf(code) >= count; }, std::chrono::milliseconds(milliseconds));
}
