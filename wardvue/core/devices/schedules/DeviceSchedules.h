#pragma once
// A device's own schedule copy, owned by its record: the periods its own pages wrote under its
// name in "Msg_db\sch_Record.db", and whether its "alarmtime" and "planrec" fields are empty.
#include <vector>

#include "devices/schedules/CSchTime.h"

struct DeviceSchedules {
  int alarmEmpty = 1;   // "alarmtime" is empty
  int recordEmpty = 1;  // "planrec" is empty
  std::vector<CSchTime> alarmPeriods;
  std::vector<CSchTime> recordPeriods;
};
