#pragma once
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "VxSdk.h"

namespace vx_test {

// What VXSDK's event and message callbacks delivered, with the thread each came on. The log is
// the callbacks' user value.
class VxCallbackLog {
 public:
  struct Event {
    unsigned channel;
    int code;
    int value;
    DWORD thread;
  };
  struct Alarm {
    unsigned channel;
    int type;
    std::string data;
  };

  static int __stdcall OnEvent(unsigned channel, int code, void* detail, int value, void* user);
  static int __stdcall OnMessage(unsigned channel, int type, void* data, int length, void* user);

  std::vector<Event> Events() const;
  std::vector<int> Codes() const;
  std::vector<Alarm> Alarms() const;
  size_t CountOf(int code) const;
  bool WaitForCount(int code, size_t count, int milliseconds = 15000) const;

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::vector<Alarm> alarms_;
};

}  // namespace vx_test
