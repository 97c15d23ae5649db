#pragma once
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// What the module's event and alarm callbacks delivered, copied during each call as a client
// does. The log itself is the user value registered with the callbacks.
struct EventEntry {
  char letter;
  int channel;
  int code;
  int value;
  std::string tag;
  int recordCode;
  uint64_t tick;
};

struct AlarmEntry {
  char letter;
  int channel;
  int type;
  const void* data;
  int length;
  void* blockUser;
  void* callbackUser;
  uint64_t tick;
};

class CallbackLog {
 public:
  static void __stdcall OnEvent(char letter, void* block, void* user);
  static void __stdcall OnAlarm(char letter, void* block, void* user);

  std::vector<EventEntry> Events() const;
  std::vector<int> EventCodes() const;
  std::vector<AlarmEntry> Alarms() const;
  size_t CountOf(int code) const;
  size_t Total() const;
  bool WaitForCount(int code, size_t count, int milliseconds = 20000) const;

 private:
  mutable std::mutex mutex_;
  std::vector<EventEntry> events_;
  std::vector<AlarmEntry> alarms_;
};
