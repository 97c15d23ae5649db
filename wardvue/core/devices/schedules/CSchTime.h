#pragma once
// One schedule period packed into 8 bytes: start hour, minute, second; end hour, minute,
// second; flags (bits 0-2 actions, bits 3-4 triggers, 0x40 all time); weekday (1 Sunday .. 7
// Saturday, 0 in record periods). The 8 bytes travel through the support library's schedule
// tables as a double and are stored as 8 characters under "m_time_plan".
#include <cstdint>

#include "mfc/core/CString.h"

class CSchTime {
 public:
  enum : std::uint8_t { kActionSiren = 1, kActionSnapshot = 2, kActionRecord = 4 };
  enum : std::uint8_t { kTriggerMotion = 1, kTriggerInput = 2 };
  enum : std::uint8_t { kAllTimeBit = 0x40 };

  CSchTime() = default;
  explicit CSchTime(double period);
  virtual ~CSchTime() = default;

  void SetTimes(int startHour, int startMinute, int startSecond, int endHour, int endMinute,
                int endSecond);
  void GetTimes(short& startHour, short& startMinute, short& startSecond, short& endHour,
                short& endMinute, short& endSecond) const;
  // Sets the day only on a period that carries none yet: a period holds exactly one day.
  void SetWeekday(int day);
  int GetWeekday() const { return bytes_[7]; }
  void SetTriggers(int bits);
  int GetTriggers() const { return bytes_[6] >> 3; }
  void SetActions(int bits);
  int GetActions() const { return bytes_[6]; }
  // Marks the period as the all-time setting, whatever the argument.
  void SetAllTime(int flag);
  int IsAllTime() const { return bytes_[6] & kAllTimeBit; }

  // Seconds since midnight of the start and of the end.
  int StartSecondOfDay() const;
  int EndSecondOfDay() const;

  double AsDouble() const;
  const std::uint8_t* Bytes() const { return bytes_; }
  void SetBytes(const std::uint8_t bytes[8]);
  bool IsEmpty() const;

  // The stored form: 8 characters, a zero byte written as 0xFF.
  CString ToStoredText() const;
  // Reads the 8 characters that follow "m_time_plan=" in a whole record value (not the field
  // value, which ends early at a ',' that a minute or second of 44 writes). Characters 0x80 and
  // above read as 0. False, and the period left as it was, when fewer than 8 characters follow.
  bool FromStoredValue(const char* recordValue);

 private:
  std::uint8_t bytes_[8] = {};
};

static_assert(sizeof(double) == 8, "a period travels as an 8-byte double");
