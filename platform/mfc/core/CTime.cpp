/*
 * Converts between local calendar fields and a count of seconds since 1970, with -1 for fields out
 * of range.
 */
#include "mfc/core/CTime.h"

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
  // The day is not checked against the month: _mktime64 carries 31 April over to 1 May.
  const bool inRange = month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 &&
                       hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
  if (!inRange) {
    time_ = -1;
    return;
  }
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  // A negative value lets the runtime decide whether daylight saving applies.
  parts.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
  time_ = _mktime64(&parts);
}

CTime CTime::GetCurrentTime() { return CTime(_time64(nullptr)); }

CString CTime::Format(const char* format) const {
  const std::tm parts = Local();
  char text[256];
  // strftime returns 0 when the result does not fit in the 256 bytes, which gives an empty string.
  const size_t length = std::strftime(text, sizeof text, format ? format : "", &parts);
  return CString(text, static_cast<int>(length));
}

std::tm CTime::Local() const {
  std::tm parts{};
  // Negative times are shown as time 0.
  const __time64_t time = time_ < 0 ? 0 : time_;
  _localtime64_s(&parts, &time);
  return parts;
}
