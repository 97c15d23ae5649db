#pragma once
// One line of the alarm log ("\Msg_db\AlarmLog.db"), as the alarm log viewer reads it.
#include <windows.h>

#include "mfc/core/CString.h"

// alias: the device's name as its record holds it (it is the record key as well, so it enters
// unchanged). Every "'" of the three document texts is doubled.
CString BuildAlarmLogLine(const char* alias, const SYSTEMTIME& alarmTime, int alarmType,
                          int processing, const char* logDoc, const char* capDoc,
                          const char* recDoc);
