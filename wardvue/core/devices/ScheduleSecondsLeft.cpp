/*
 * Tells how long a running record schedule still lasts: the schedules named in planrec are
 * searched in the shared tables, held locked for the whole search.
 */
#include "devices/ScheduleSecondsLeft.h"

#include <windows.h>

#include "devices/CSchTime.h"
#include "devices/ScheduleMatch.h"
#include "devices/ScheduleTableLock.h"
#include "panelkit/records/CPublicSet.h"

namespace {

constexpr int kRecordSchedules = 0;
constexpr int kScheduleEntries = 50;

}  // namespace

int ScheduleSecondsLeft(const char* planrec, int now) {
  if (!planrec || !*planrec) return 0;
  ScheduleTableLock lock;
  // Every entry is visited: removing a schedule can leave an empty entry between named ones.
  for (int i = 0; i < kScheduleEntries; ++i) {
    CString name;
    if (!CPublicSet::GetSchName(name, i, kRecordSchedules)) continue;
    if (!ListHasEntry(planrec, name)) continue;
    double value = 0;
    for (int k = 0; CPublicSet::GetSchData(name, k, value, kRecordSchedules); ++k) {
      const CSchTime period(value);
      // Both ends count. A period to 08:30:00 (second 30600) at now = 30000 leaves 600; at its
      // last second the answer is 0, the same as for no period. The first match wins, even if a
      // later one lasts longer.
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
