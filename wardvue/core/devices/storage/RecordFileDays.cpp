/*
 * Converts between file times, local calendar days and seconds since 1970, so that record files
 * can be sorted by day. A day travels as the integer yyyymmdd, and 0 stands for a day that could
 * not be worked out. File times stay UTC and are turned into local time through the system's time
 * zone rules, so a day can last 23 or 25 hours. LocalDaySpanOf joins the pieces: it finds the
 * date, then the two midnights around it.
 */
#include "devices/storage/RecordFileDays.h"

#include <cstring>
#include <ctime>

namespace {

// 5 March 2024 gives 20240000 + 300 + 5 = 20240305, so comparing two such numbers compares the
// dates.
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
  if (!FileTimeToSystemTime(&written, &utc) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
    return 0;
  return DayOf(local);
}

ULONGLONG FileTimeValue(const FILETIME& time) {
  ULARGE_INTEGER value;
  value.LowPart = time.dwLowDateTime;
  value.HighPart = time.dwHighDateTime;
  return value.QuadPart;
}

namespace {

// The UTC file time of a local day's midnight; 0 when it cannot be converted.
ULONGLONG UtcOfLocalMidnight(WORD year, WORD month, WORD day) {
  SYSTEMTIME local = {};
  local.wYear = year;
  local.wMonth = month;
  local.wDay = day;
  SYSTEMTIME utc;
  FILETIME file;
  if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !SystemTimeToFileTime(&utc, &file))
    return 0;
  return FileTimeValue(file);
}

}  // namespace

// Takes the number apart again: 20240305 gives 2024, then 203 % 100... that is 20240305 / 100 %
// 100 = 3, then 5.
ULONGLONG LocalMidnightUtc(int day) {
  return UtcOfLocalMidnight(static_cast<WORD>(day / 10000), static_cast<WORD>(day / 100 % 100),
                            static_cast<WORD>(day % 100));
}

LocalDaySpan LocalDaySpanOf(const FILETIME& written) {
  LocalDaySpan span;
  SYSTEMTIME utc;
  SYSTEMTIME local;
  if (!FileTimeToSystemTime(&written, &utc) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
    return span;
  // The next day by the calendar: noon of this day plus a day, read back as a date.
  FILETIME noon;
  SYSTEMTIME midday = local;
  midday.wHour = 12;
  midday.wMinute = midday.wSecond = midday.wMilliseconds = 0;
  if (!SystemTimeToFileTime(&midday, &noon)) return span;
  // File times count 100 ns units, 10,000,000 a second. The local noon is handled as if it were
  // UTC, so no clock change shifts it: noon on 31 December plus 24 hours reads back as 1 January.
  const ULONGLONG nextNoon = FileTimeValue(noon) + 24ULL * 3600 * 10000000ULL;
  FILETIME next = {static_cast<DWORD>(nextNoon), static_cast<DWORD>(nextNoon >> 32)};
  SYSTEMTIME tomorrow;
  if (!FileTimeToSystemTime(&next, &tomorrow)) return span;
  span.start = UtcOfLocalMidnight(local.wYear, local.wMonth, local.wDay);
  span.end = UtcOfLocalMidnight(tomorrow.wYear, tomorrow.wMonth, tomorrow.wDay);
  // On failure day stays 0, which makes Holds answer false whatever start holds.
  if (!span.start || span.end <= span.start) return span;
  span.day = DayOf(local);
  return span;
}

int LocalToday() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return DayOf(now);
}

std::int64_t LocalMidnight(int day) {
  if (day <= 0) return 0;
  std::tm midnight = {};
  midnight.tm_year = day / 10000 - 1900;
  midnight.tm_mon = day / 100 % 100 - 1;
  midnight.tm_mday = day % 100;
  // -1 lets the C runtime decide whether daylight saving applies on that date.
  midnight.tm_isdst = -1;
  const __time64_t seconds = _mktime64(&midnight);
  return seconds < 0 ? 0 : seconds;
}
