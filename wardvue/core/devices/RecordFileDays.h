#pragma once
// What loop recording needs to know of a record file: whether it is one (extension exactly
// ".avi" or ".asf", any case) and the local day it was last written.
#include <windows.h>

#include <cstdint>

// True for a file name ending in ".avi" or ".asf" (any case); "x.avi.bak" is none.
bool IsRecordFileName(const char* name);

// The local calendar day of a file time as yyyymmdd.
int LocalDayOf(const FILETIME& written);
// Today's local day as yyyymmdd.
int LocalToday();
// The local midnight of a yyyymmdd day as seconds since 1970 (UTC); 0 for no valid day.
std::int64_t LocalMidnight(int day);
