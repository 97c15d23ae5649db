#include "devices/list/DeviceListSeams.h"

#include "devices/storage/CRecordIndex.h"
#include "devices/storage/RecordFileDays.h"

void RecordIndexAddDay(const SYSTEMTIME& day) {
  g_recordIndex.Add(LocalMidnight(day.wYear * 10000 + day.wMonth * 100 + day.wDay));
}

// Filled once the video view serves as the record supervisor's host.
void RunRecordSupervisorPass(CWardappView*) {}
