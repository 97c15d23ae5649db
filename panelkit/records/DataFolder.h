#pragma once
// The data folder that CPublicSet::Init records, and the kinds of record file under it.
#include <string>

namespace panelkit {

// Lock types of the record files (and of the client's alarm-log work).
enum RecordFileType {
  kNoRecordFile = -1,
  kDeviceFile = 0,
  kScheduleFile = 1,
  kAlarmLogFile = 2,
  kDeviceParamFile = 3,
  kAlarmDeal = 4,
};

void SetDataFolder(const std::string& folder);
std::string DataFolder();

// The data folder joined to "\Msg_db\device.db", "\Msg_db\sch_Record.db", "\Msg_db\AlarmLog.db"
// and "\Msg_db\device_param.db" (compared whole and case-sensitively) give 0 to 3; the text
// "ALARM_DEAL" gives 4; anything else -1.
int RecordFileTypeOf(const char* path);

}  // namespace panelkit
