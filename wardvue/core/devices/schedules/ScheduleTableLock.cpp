/*
 * Makes each ScheduleTableLock enter the same section, built on first use.
 */
#include "devices/schedules/ScheduleTableLock.h"

namespace {

CRITICAL_SECTION* TableSection() {
  static ProcessSection section;
  return section.Get();
}

}  // namespace

ScheduleTableLock::ScheduleTableLock() : guard_(TableSection()) {}
