#pragma once
// A device's use of named schedules: its "planrec" (record schedules) or "alarmtime" (alarm
// schedules) lists each name followed by ':'. Entries are matched whole.
#include "mfc/core/CString.h"

namespace catalogue {

// What "planrec" and "alarmtime" can hold, as the device list keeps them (180 with the end).
constexpr int kMaxScheduleListChars = 179;

// list with "name:" appended, unless it holds that entry already. False, list unchanged, when
// the longer list would not fit.
bool AddScheduleEntry(CString& list, const char* name);
// list without any "name:" entry.
void RemoveScheduleEntry(CString& list, const char* name);

}  // namespace catalogue
