#pragma once
// The schedule records of "Msg_db\sch_Record.db" (one per period, keyed "<owner>;<n>") and the
// client's schedule tables that mirror them. Each change of the file is one read-change-write,
// so the file holds either the whole change or the old records.
#include <vector>

#include "devices/schedules/CSchTime.h"
#include "mfc/core/CString.h"

namespace catalogue {

// The m_type of a record, and the kind of the schedule tables: 0 record, 1 alarm.
enum class ScheduleKind { kRecord = 0, kAlarm = 1 };

// "m_type=1,dev_alias=<owner>, m_time_plan=<8 characters>," (m_type=0 for record periods).
CString PeriodRecordValue(ScheduleKind kind, const char* owner, const CSchTime& period);

// The owner's stored periods of the kind in the order of their numbers. Records whose period
// text cannot be read are left out.
std::vector<CSchTime> ReadOwnerPeriods(const char* owner, ScheduleKind kind);

enum class ScheduleSave {
  kSaved,
  kNotStored,  // a record file could not be written; the old records stay
  kNoFreeSet,  // a named schedule found no free schedule table; nothing was written
};

// Replaces the owner's periods of the kind: sets the device's "sch_alarm" or "sch_record" to the
// flag (a named schedule has no device record), removes the owner's records of the kind (the
// other kind keeps its records and numbers), writes the periods under the next numbers, and
// refills the owner's schedule table under the schedule-table lock. The periods and the flag
// are stored together or not at all; the table changes only when they were.
ScheduleSave ReplaceOwnerPeriods(const char* owner, ScheduleKind kind, bool enabled,
                                 const std::vector<CSchTime>& periods);

enum class DeviceRename {
  kRenamed,
  kNoDeviceRecord,  // the schedule records were renamed, the device record was missing
  kNameTaken,       // the new name has a device record or owns schedule records
  kNotStored,       // nothing was renamed
};

// True when schedule records are stored under the name ("<name>;<n>"): a device's own periods,
// a named schedule's, or ones left behind.
bool OwnsScheduleRecords(const char* name);

// Gives the device's own schedule records (keeping their numbers) and its device record the
// new name, in one change of both files. A name that has a device record or owns schedule
// records is taken. The schedule tables keep the old name until the next start.
DeviceRename RenameDeviceRecords(const char* oldName, const char* newName);

// The names of the kind's schedule tables that are in use, in table order (tables freed in
// between are skipped).
std::vector<CString> ScheduleTableNames(ScheduleKind kind);

}  // namespace catalogue
