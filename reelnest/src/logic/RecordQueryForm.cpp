/*
 * Converts between the dialog's values and the fixed-size protocol structures: field values go
 * into a query, and a record's path comes back as a short name for the list.
 */
#include "logic/RecordQueryForm.h"

#include <cstring>

int RecordTypeOfSelection(int selection) {
  switch (selection) {
    case 1: return PB_RECORD_OTHER;
    case 2: return PB_RECORD_ALARM;
    case 3: return PB_RECORD_NORMAL;
    default: return PB_RECORD_ALL;
  }
}

RecordQuery MakeRecordQuery(const QueryFields& fields) {
  RecordQuery query;
  // Zeroing first keeps the name terminated, since the strncpy below writes at most one byte less
  // than the field holds.
  std::memset(&query, 0, sizeof query);
  query.deviceIndex = fields.deviceIndex;
  std::strncpy(query.deviceName, fields.deviceName.c_str(), sizeof query.deviceName - 1);
  query.recordType = RecordTypeOfSelection(fields.typeSelection);
  query.year = fields.year;
  query.month = fields.month;
  query.day = fields.day;
  // Both ends count seconds from midnight: 23:59:59 gives 82800 + 3540 + 59 = 86399.
  query.windowStart = fields.startHour * 3600 + fields.startMinute * 60 + fields.startSecond;
  query.windowEnd = fields.endHour * 3600 + fields.endMinute * 60 + fields.endSecond;
  return query;
}

std::string RecordFileName(const RecordFileEntry& entry) {
  // The path comes from the NVR: only what lies within its field counts.
  const std::string path(entry.path, strnlen(entry.path, sizeof entry.path));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
