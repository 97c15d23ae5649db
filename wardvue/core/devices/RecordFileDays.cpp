/*
 * Picks out record files by name and turns file times and dates into yyyymmdd numbers and back, in
 * local time throughout.
 */
#include "devices/RecordFileDays.h"

#include <cstring>
#include <ctime>

namespace {

int DayOf(const SYSTEMTIME& time) { return time.wYear * 10000 + time.wMonth * 100 + time.wDay; }

}  // namespace

bool IsRecordFileName(const char* name) {
  if (!name) return false;
  const size_t length = std::strlen(name);
  if (length < 4) return false;
  const char* extension = name + length - 4;
  return _stricmp(extension, ".avi") == 0 || _stricmp(extension, ".asf") == 0;
}

int LocalDayOf(const FILETIME& written) {
  SYSTEMTIME utc;
  SYSTEMTIME local;
  // A time that cannot be converted gives day 0, which LocalMidnight in turn answers with 0.
  if (!FileTimeToSystemTime(&written, &utc) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
    return 0;
  return DayOf(local);
}

int LocalToday() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return DayOf(now);
}

std::int64_t LocalMidnight(int day) {
  if (day <= 0) return 0;
  std::tm midnight = {};
  // 20240305 gives year 124, month 2 (counted from 0) and day 5; isdst -1 lets the library work
  // out summer time.
  midnight.tm_year = day / 10000 - 1900;
  midnight.tm_mon = day / 100 % 100 - 1;
  midnight.tm_mday = day % 100;
  midnight.tm_isdst = -1;
  const __time64_t seconds = _mktime64(&midnight);
  return seconds < 0 ? 0 : seconds;
}
