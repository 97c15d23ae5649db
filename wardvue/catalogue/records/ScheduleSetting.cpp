/*
 * Builds the periods that schedule pages edit, compares them, and finds a free name for a new
 * schedule. Comparisons work on the raw bytes of a CSchTime: all 8 for equality, the first 6 for
 * the time slot.
 */
#include "records/ScheduleSetting.h"

#include <cstring>

namespace catalogue {

bool SamePeriod(const CSchTime& a, const CSchTime& b) {
  return std::memcmp(a.Bytes(), b.Bytes(), 8) == 0;
}

// Order does not count: the same periods listed in another order are no change.
bool SettingChanged(const ScheduleSetting& start, const ScheduleSetting& current) {
  if (start.enabled != current.enabled) return true;
  if (start.periods.size() != current.periods.size()) return true;
  for (const CSchTime& period : current.periods) {
    bool found = false;
    for (const CSchTime& old : start.periods) found = found || SamePeriod(period, old);
    if (!found) return true;
  }
  return false;
}

CSchTime AllTimePeriod(int triggers, int actions) {
  CSchTime period;
  period.SetAllTime(1);
  period.SetTriggers(triggers);
  period.SetActions(actions);
  return period;
}

CSchTime AlarmPeriod(int weekday, const SYSTEMTIME& start, const SYSTEMTIME& end, int triggers,
                     int actions) {
  CSchTime period = RecordPeriod(start, end);
  period.SetWeekday(weekday);
  period.SetTriggers(triggers);
  period.SetActions(actions);
  return period;
}

CSchTime RecordPeriod(const SYSTEMTIME& start, const SYSTEMTIME& end) {
  CSchTime period;
  period.SetTimes(start.wHour, start.wMinute, start.wSecond, end.wHour, end.wMinute, end.wSecond);
  return period;
}

// For 22:00 to 06:00 this compares 1320 with 360 and fails, so a period cannot run past midnight.
// Equal minutes fail too.
bool StartsBeforeEnd(const SYSTEMTIME& start, const SYSTEMTIME& end) {
  return start.wHour * 60 + start.wMinute < end.wHour * 60 + end.wMinute;
}

// Periods that differ only in their last two bytes share a slot. An except of -1 compares with
// every period.
bool TimeSlotTaken(const std::vector<CSchTime>& periods, const CSchTime& slot, int except) {
  for (size_t i = 0; i < periods.size(); ++i) {
    if (static_cast<int>(i) == except) continue;
    if (std::memcmp(periods[i].Bytes(), slot.Bytes(), 6) == 0) return true;
  }
  return false;
}

CString NewScheduleName(bool alarm, std::time_t when,
                        const std::function<bool(const char*)>& taken) {
  // The stamp has no year, so a name can come round again. If "alarm0305140709" is taken,
  // "alarm0305140710" is tried next.
  for (;; ++when) {
    std::tm local = {};
    localtime_s(&local, &when);
    char stamp[16] = {};
    std::strftime(stamp, sizeof stamp, "%m%d%H%M%S", &local);
    const CString name = CString(alarm ? "alarm" : "record") + stamp;
    if (!taken || !taken(name)) return name;
  }
}

}  // namespace catalogue
