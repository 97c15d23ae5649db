#pragma once
// What loop recording needs to know of a record file: whether it is one (extension exactly
// ".avi" or ".asf", any case) and the local day it was last written.
#include <windows.h>

#include <cstdint>

// True for a file name ending in ".avi" or ".asf" (any case); "x.avi.bak" is none.
bool IsRecordFileName(const char* name);

// The local calendar day of a file time as yyyymmdd.
int LocalDayOf(const FILETIME& written);
// A local calendar day (yyyymmdd) with the UTC file times it spans, [start, end): a walk over
// many files converts a time only when it falls outside the day it met last.
struct LocalDaySpan {
  int day = 0;
  ULONGLONG start = 0;
  ULONGLONG end = 0;
  bool Holds(ULONGLONG time) const { return day && time >= start && time < end; }
};
ULONGLONG FileTimeValue(const FILETIME& time);
LocalDaySpan LocalDaySpanOf(const FILETIME& written);
// The UTC file time at which a local yyyymmdd day begins; 0 when it cannot be converted.
ULONGLONG LocalMidnightUtc(int day);

// Today's local day as yyyymmdd.
int LocalToday();
// The local midnight of a yyyymmdd day as seconds since 1970 (UTC); 0 for no valid day.
std::int64_t LocalMidnight(int day);
