#include "devices/schedules/ScheduleSecondsLeft.h"

#include <windows.h>

#include "devices/schedules/CSchTime.h"
#include "devices/schedules/ScheduleMatch.h"
#include "devices/schedules/ScheduleTableLock.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CSch_dataSet.h"

namespace {

constexpr int kScheduleEntries = 50;

// The record schedules: entries 50-99 of the client's tables (0-49 hold the alarm schedules).
const CSch_dataSet* RecordSchedules() {
  const auto* tables = static_cast<const CSch_dataSet*>(CPublicSet::g_pSchSet);
  return tables ? tables + kScheduleEntries : nullptr;
}

}  // namespace

int ScheduleSecondsLeft(const char* planrec, int now) {
  if (!planrec || !*planrec) return 0;
  ScheduleTableLock lock;
  const CSch_dataSet* schedules = RecordSchedules();
  if (!schedules) return 0;
  // Every entry is visited: removing a schedule can leave an empty entry between named ones.
  // The periods are read from the entry itself, not looked up by name again for each one.
  for (int i = 0; i < kScheduleEntries; ++i) {
    const CSch_dataSet& schedule = schedules[i];
    if (schedule.IsEmpty() || !ListHasEntry(planrec, schedule.GetNameStr())) continue;
    double value = 0;
    for (int k = 0; schedule.GetTimeDouble(k, value); ++k) {
      const CSchTime period(value);
      if (period.StartSecondOfDay() <= now && period.EndSecondOfDay() >= now)
        return period.EndSecondOfDay() - now;
    }
  }
  return 0;
}

int LocalSecondOfDay() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

int ScheduleSecondsLeft(const char* planrec) {
  return ScheduleSecondsLeft(planrec, LocalSecondOfDay());
}
