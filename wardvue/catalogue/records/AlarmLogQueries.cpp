/*
 * Reads, filters and prunes one device's records in the alarm log. QueryAlarms and DeleteAlarms
 * both take AlarmDealLock, load records into a map and let DeviceRecords copy out the device's own
 * in number order, so the map can be freed before the copies are used. The query turns the copies
 * into rows, while the deletion saves again those it keeps. The AlarmWindow they filter by can be
 * built with TodayWindow or MakeAlarmWindow.
 */
#include "records/AlarmLogQueries.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mfc/core/CMapStringToOb.h"
#include "panelkit/records/CItemData.h"
#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/RecordFileChange.h"
#include "wall/alarms/AlarmDealLock.h"
#include "wall/alarms/CAlarmLogWriter.h"

namespace catalogue {

namespace {

struct Numbered {
  int number;
  CString value;
};

// The device's records of a map of log records ("<device>;<n>"), in the order of their numbers.
std::vector<Numbered> DeviceRecords(CMapStringToOb& records, const char* device) {
  std::vector<Numbered> found;
  const size_t length = std::strlen(device);
  POSITION position = records.GetStartPosition();
  while (position) {
    CString key;
    CObject* record = nullptr;
    records.GetNextAssoc(position, key, record);
    const char* text = key;
    // The ';' right after the prefix keeps "cam1" from taking the records of "cam10". The strncmp
    // must come first: a match proves that text is long enough to read text[length].
    if (std::strncmp(text, device, length) != 0 || text[length] != ';') continue;
    found.push_back({std::atoi(text + length + 1), static_cast<CItemData*>(record)->Value()});
  }
  // The map does not yield keys in number order, and the numbers are compared as integers so that
  // 10 follows 9 and not 1.
  std::stable_sort(found.begin(), found.end(),
                   [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
  return found;
}

bool TimeOf(const CString& value, CTime& time) {
  return CPublicSet::StrToTime(CPublicSet::GetFieldValue("date_time", value), time) != 0;
}

bool Parse(const SYSTEMTIME& day, const SYSTEMTIME& clock, CTime& out) {
  CString text;
  text.Format("%04u-%02u-%02u %02u:%02u:%02u", day.wYear, day.wMonth, day.wDay, clock.wHour, clock.wMinute,
              clock.wSecond);
  return CPublicSet::StrToTime(text, out) != 0;
}

}  // namespace

CString AlarmLogPath() { return CAlarmLogWriter::LogPath(); }

AlarmWindow TodayWindow(const CTime& now) {
  // 14:30:05 gives a start of 13:30:05. At 00:20 the hour stays 0, so the start is 00:20 itself
  // and does not slip into the previous day.
  const int hour = now.GetHour() > 0 ? now.GetHour() - 1 : 0;
  return {CTime(now.GetYear(), now.GetMonth(), now.GetDay(), hour, now.GetMinute(), now.GetSecond()),
          CTime(now.GetYear(), now.GetMonth(), now.GetDay(), 23, 59, 59)};
}

bool MakeAlarmWindow(const SYSTEMTIME& day, const SYSTEMTIME& start, const SYSTEMTIME& end, AlarmWindow& window) {
  // When the end fails to parse, window.start may already be overwritten, so a window must not be
  // used after false. An end before the start is not refused; such a window contains no time.
  return Parse(day, start, window.start) && Parse(day, end, window.end);
}

CString TriggerText(int type, const CString& triggerNames) {
  const int comma = triggerNames.Find(',');
  const CString first = comma < 0 ? triggerNames : triggerNames.Left(comma);
  CString rest = comma < 0 ? CString() : triggerNames.Mid(comma + 1);
  rest.Replace(",", ";");
  CString text;
  // With the names "motion,in1,in2", type 1 gives "motion;", type 2 gives "in1;in2" and type 3
  // gives "motion;in1;in2". Names without a comma leave the second part empty.
  if (type & 1) text += first + ";";
  if (type & 2) text += rest;
  return text;
}

std::vector<AlarmRow> QueryAlarms(const char* device, const AlarmWindow& window, const std::atomic<bool>* keepGoing) {
  std::vector<AlarmRow> rows;
  if (!device || !*device) return rows;
  std::vector<Numbered> records;
  {
    AlarmDealLock hold;
    CMapStringToOb map;
    CPublicSet::GetAllValue(&map, AlarmLogPath(), device, 0);
    // The values are copied out here, so the lock can end with this block and the parsing below
    // does not hold up other users of it.
    records = DeviceRecords(map, device);
    CMyAdoFile::FreeMapRecords(&map);
  }
  for (const Numbered& record : records) {
    // A stop leaves the loop but not the function, so the rows found so far are still sorted and
    // returned.
    if (keepGoing && !keepGoing->load()) break;
    CTime time;
    if (record.value.IsEmpty() || !TimeOf(record.value, time) || !window.Contains(time)) continue;
    AlarmRow row;
    row.alias = CPublicSet::GetFieldValue("dev_alias", record.value);
    row.dateTime = CPublicSet::GetFieldValue("date_time", record.value);
    row.type = std::atoi(CPublicSet::GetFieldValue("alarm_type", record.value));
    row.snapshot = !CPublicSet::GetFieldValue("capDoc", record.value).IsEmpty();
    row.recording = !CPublicSet::GetFieldValue("recDoc", record.value).IsEmpty();
    row.time = time.GetTime();
    rows.push_back(row);
  }
  // The sort has to be stable: rows of the same second keep the number order that DeviceRecords
  // gave them.
  std::stable_sort(rows.begin(), rows.end(), [](const AlarmRow& a, const AlarmRow& b) { return a.time > b.time; });
  return rows;
}

bool DeleteAlarms(const char* device, const AlarmWindow& window) {
  if (!device || !*device) return false;
  AlarmDealLock hold;
  return panelkit::ChangeRecordFile(
             AlarmLogPath(), device,
             [&](CMyAdoFile& store) {
               CMapStringToOb map;
               store.GetAllValue(&map, 1);
               const std::vector<Numbered> records = DeviceRecords(map, device);
               CMyAdoFile::FreeMapRecords(&map);
               for (const Numbered& record : records) {
                 CTime time;
                 // A record whose time does not parse fails the first test and is kept, as nothing
                 // shows that it belongs to the window.
                 if (TimeOf(record.value, time) && window.Contains(time)) continue;
                 // The records are saved in ascending order of their old numbers, which keeps
                 // their sequence. One failed save gives up the whole change with 0.
                 if (!store.SaveLog(device, record.value)) return 0;
               }
               return 1;
             },
             panelkit::WriteBack::kWhenChangedAndSucceeded) != 0;
}

}  // namespace catalogue
