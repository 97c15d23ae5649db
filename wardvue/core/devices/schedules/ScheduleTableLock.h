#pragma once
#include "devices/list/ProcessSection.h"

// The one lock around the client's schedule tables (g_scheduleTables): the UI thread fills and
// changes them (loading, the schedule editors), the record supervisor and the alarm check read
// them on worker threads. Hold it for a whole walk over the tables, never across a wait.
class ScheduleTableLock {
 public:
  ScheduleTableLock();
  ScheduleTableLock(const ScheduleTableLock&) = delete;
  ScheduleTableLock& operator=(const ScheduleTableLock&) = delete;

 private:
  SectionGuard guard_;
};
