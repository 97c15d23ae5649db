#pragma once
// The alarm log viewer without windows: the device's alarms of a time window out of
// "\Msg_db\AlarmLog.db" in the order the list shows them, and deleting a window of them. Both
// run under the alarm-handling lock beside the log's own, as the alarm log writer does.
#include <atomic>
#include <vector>

#include "mfc/core/CString.h"
#include "mfc/core/CTime.h"

namespace catalogue {

struct AlarmRow {
  CString alias;     // "dev_alias"
  CString dateTime;  // "date_time" as stored
  int type = 0;      // "alarm_type": bit 1 motion, bit 2 external input
  bool snapshot = false;  // "capDoc" not empty
  bool recording = false;  // "recDoc" not empty
  __time64_t time = 0;
};

struct AlarmWindow {
  CTime start, end;  // both included
  bool Contains(const CTime& t) const { return t >= start && t <= end; }
};

// The today window for now: from one hour earlier (the hour stays 0 when it is 0) to 23:59:59.
AlarmWindow TodayWindow(const CTime& now);
// The window of a day and two times of day; false when a date does not parse.
bool MakeAlarmWindow(const SYSTEMTIME& day, const SYSTEMTIME& start, const SYSTEMTIME& end, AlarmWindow& window);

// The trigger text of an alarm type from "#0170" ("motion,input..."): bit 1 the first item
// and ";", bit 2 the rest with its commas as ";".
CString TriggerText(int type, const CString& triggerNames);

// Every record of the device (whatever its number) whose time parses and lies in window,
// newest first; equal times in the order of their numbers. Stops early, returning what it has,
// when keepGoing turns false.
std::vector<AlarmRow> QueryAlarms(const char* device, const AlarmWindow& window,
                                  const std::atomic<bool>* keepGoing = nullptr);

// Removes the device's records in window in one write of the log: the kept ones are numbered
// 1..k again in their old order; other devices' records stay as they are. False, the log
// unchanged, when it could not be read whole or written.
bool DeleteAlarms(const char* device, const AlarmWindow& window);

// The log's path under the data folder.
CString AlarmLogPath();

}  // namespace catalogue
