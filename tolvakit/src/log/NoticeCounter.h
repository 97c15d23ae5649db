#pragma once
// Counts something that may happen with every packet (a packet of a payload type nobody asked
// for, a unit the assembler skips) and says when it is worth a log line: the first time, then at
// most once a second, with how many came since the last line. A camera that sends such packets
// all the time then costs one line a second, not one per packet.
#include <cstdint>

namespace tolvakit {

class CNoticeCounter {
 public:
  static constexpr uint32_t kSpacingMs = 1000;

  // Counts one at nowMs (milliseconds, wrapping). True when a line is due; *count then holds
  // the number counted since the last line, this one included.
  bool Count(uint32_t nowMs, uint32_t* count) {
    ++pending_;
    ++total_;
    if (logged_ && nowMs - lastLine_ < kSpacingMs) return false;
    logged_ = true;
    lastLine_ = nowMs;
    *count = pending_;
    pending_ = 0;
    return true;
  }
  uint64_t Total() const { return total_; }

  void Reset() { *this = CNoticeCounter(); }

 private:
  bool logged_ = false;
  uint32_t lastLine_ = 0;
  uint32_t pending_ = 0;
  uint64_t total_ = 0;
};

}  // namespace tolvakit
