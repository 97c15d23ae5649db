#pragma once
// A point in time, in whole seconds since 1970 (UTC), shown and built in local time.
#include <windows.h>
// The Win32 headers define GetCurrentTime as a macro for GetTickCount.
#undef GetCurrentTime

#include <ctime>

#include "mfc/core/CString.h"

class CTime {
 public:
  CTime() = default;
  CTime(__time64_t time) : time_(time) {}  // NOLINT: converts like the original
  // Local time; dst below 0 lets the system decide daylight saving. A field out of its range
  // (month 13, minute 60, ...) or a time the system cannot show (before 1970) gives the
  // invalid time -1. A day past the month's end (31 April) rolls into the next month.
  CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

  static CTime GetCurrentTime();

  __time64_t GetTime() const { return time_; }
  bool IsValid() const { return time_ >= 0; }

  int GetYear() const { return Local().tm_year + 1900; }
  int GetMonth() const { return Local().tm_mon + 1; }
  int GetDay() const { return Local().tm_mday; }
  int GetHour() const { return Local().tm_hour; }
  int GetMinute() const { return Local().tm_min; }
  int GetSecond() const { return Local().tm_sec; }
  // 1 Sunday to 7 Saturday.
  int GetDayOfWeek() const { return Local().tm_wday + 1; }

  // strftime-style text in local time.
  CString Format(const char* format) const;

  friend bool operator==(CTime a, CTime b) { return a.time_ == b.time_; }
  friend bool operator!=(CTime a, CTime b) { return a.time_ != b.time_; }
  friend bool operator<(CTime a, CTime b) { return a.time_ < b.time_; }
  friend bool operator<=(CTime a, CTime b) { return a.time_ <= b.time_; }
  friend bool operator>(CTime a, CTime b) { return a.time_ > b.time_; }
  friend bool operator>=(CTime a, CTime b) { return a.time_ >= b.time_; }

 private:
  std::tm Local() const;

  __time64_t time_ = 0;
};
