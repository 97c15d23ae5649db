#pragma once
// What a schedule page starts from and saves: an enabled flag and a list of periods, and the
// checks the period editors make before a period joins a list.
#include <windows.h>

#include <ctime>
#include <functional>
#include <vector>

#include "devices/schedules/CSchTime.h"
#include "mfc/core/CString.h"

namespace catalogue {

struct ScheduleSetting {
  bool enabled = false;
  std::vector<CSchTime> periods;
};

// Two periods are the same when their 8 bytes are.
bool SamePeriod(const CSchTime& a, const CSchTime& b);
// The flags differ, the counts differ, or some current period is not among the starting ones.
bool SettingChanged(const ScheduleSetting& start, const ScheduleSetting& current);

// The "all time" alarm period: the flag, the triggers (1 motion, 2 external input) and the
// actions (1 siren, 2 snapshot, 4 record); times and weekday zero.
CSchTime AllTimePeriod(int triggers, int actions);
// A period of one weekday (1 Sunday .. 7 Saturday) with times, triggers and actions.
CSchTime AlarmPeriod(int weekday, const SYSTEMTIME& start, const SYSTEMTIME& end, int triggers,
                     int actions);
// A record period: times only.
CSchTime RecordPeriod(const SYSTEMTIME& start, const SYSTEMTIME& end);

// The start must come before the end by hour and minute; seconds are not compared.
bool StartsBeforeEnd(const SYSTEMTIME& start, const SYSTEMTIME& end);
// True when some period other than the one at index except has the same start and end.
bool TimeSlotTaken(const std::vector<CSchTime>& periods, const CSchTime& slot, int except);

// "alarm" (alarm schedules) or "record" followed by the local time "%m%d%H%M%S"; a name that is
// taken moves on by one second until one is free.
CString NewScheduleName(bool alarm, std::time_t when, const std::function<bool(const char*)>& taken);

}  // namespace catalogue
