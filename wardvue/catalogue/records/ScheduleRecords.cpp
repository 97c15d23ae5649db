/*
 * Reads, replaces and renames the periods stored in the schedule database, and refills the
 * client's schedule tables from them. The changes run as callbacks inside ChangeRecordFile or
 * ChangeRecordFilesTogether, where a callback that returns 0 reports failure. Names go through
 * DeviceKey before they address a record, and a kind travels as the number 0 or 1 that records and
 * tables share. A replace changes the files first and the table afterwards, while a rename touches
 * the files only. Work on the tables runs under a ScheduleTableLock.
 */
#include "records/ScheduleRecords.h"

#include <cstdlib>

#include "devices/list/DeviceKey.h"
#include "devices/schedules/ScheduleTableLock.h"
#include "panelkit/records/CItemData.h"
#include "panelkit/records/FieldText.h"
#include "panelkit/records/RecordFileChange.h"
#include "devices/list/CDeviceRecords.h"
#include "records/DeviceRecord.h"

namespace catalogue {

namespace {

constexpr int kScheduleTables = 50;

int KindNumber(ScheduleKind kind) { return kind == ScheduleKind::kAlarm ? 1 : 0; }

// atoi gives 0 for text without a number, so an empty m_type counts as a record schedule.
bool IsOfKind(const char* value, ScheduleKind kind) {
  return std::atoi(CPublicSet::GetFieldValue("m_type", value)) == KindNumber(kind);
}

// Takes no lock itself: the caller must hold a ScheduleTableLock during the scan.
bool HasTable(const char* owner, ScheduleKind kind) {
  CString name;
  for (int i = 0; i < kScheduleTables; ++i) {
    CPublicSet::GetSchName(name, i, KindNumber(kind));
    if (name.IsEmpty() || name == owner) return true;  // its own table, or a free one
  }
  return false;
}

// Reset and refill share one lock, so code that takes the same lock cannot meet a half-filled
// table. With no periods the table is only reset.
void RefillTable(const char* owner, ScheduleKind kind, const std::vector<CSchTime>& periods) {
  ScheduleTableLock lock;
  CPublicSet::SchReset(KindNumber(kind), owner);
  for (const CSchTime& period : periods) CPublicSet::InsertSchData(owner, period.AsDouble(), KindNumber(kind));
}

// Renames every numbered record of from to to in the store; false when one could not be.
bool RenameRecords(CMyAdoFile& store, const char* from, const char* to) {
  const int count = store.GetLogCount(from);
  for (int n = 1; n <= count; ++n) {
    // A number without a value is passed over; it does not fail the rename.
    if (!store.GetLogValue(from, n)) continue;
    if (!store.UpdateSetValue(from, "dev_alias", to, nullptr, n)) return false;
  }
  return true;
}

}  // namespace

CString PeriodRecordValue(ScheduleKind kind, const char* owner, const CSchTime& period) {
  CString value;
  value.Format("m_type=%d,dev_alias=%s, m_time_plan=", KindNumber(kind), owner);
  value += period.ToStoredText();
  value += ",";
  return value;
}

std::vector<CSchTime> ReadOwnerPeriods(const char* owner, ScheduleKind kind) {
  std::vector<CSchTime> periods;
  const CString key = DeviceKey(owner);
  panelkit::ChangeRecordFile(ScheduleDbPath(), nullptr, [&](CMyAdoFile& store) {
    const int count = store.GetLogCount(key);
    for (int n = 1; n <= count; ++n) {
      const char* value = store.GetLogValue(key, n);
      CSchTime period;
      // The text is parsed last, so a period joins the list only once its kind matches and its
      // text was readable.
      if (value && IsOfKind(value, kind) && period.FromStoredValue(value)) periods.push_back(period);
    }
    return 1;
  });
  return periods;
}

ScheduleSave ReplaceOwnerPeriods(const char* owner, ScheduleKind kind, bool enabled,
                                 const std::vector<CSchTime>& periods) {
  const CString key = DeviceKey(owner);
  const bool isDevice = DeviceExists(owner);
  // Only a named schedule that brings periods needs this check. An empty list inserts nothing into
  // a table, so it can be saved even when all 50 are in use.
  if (!isDevice && !periods.empty()) {
    ScheduleTableLock lock;
    if (!HasTable(key, kind)) return ScheduleSave::kNoFreeSet;
  }
  const ScheduleKind other = kind == ScheduleKind::kAlarm ? ScheduleKind::kRecord : ScheduleKind::kAlarm;
  const auto replacePeriods = [&](CMyAdoFile& store) {
    const int count = store.GetLogCount(key);
    for (int n = 1; n <= count; ++n) {
      const char* value = store.GetLogValue(key, n);
      // The test is against the other kind, not the own one, so records with an unknown m_type go
      // too. Saving alarm periods over records with m_type 0, 1 and 7 removes the last two and
      // keeps the first.
      if (value && !IsOfKind(value, other)) store.DelValueIndex(key, nullptr, n);
    }
    for (const CSchTime& period : periods) {
      // One failed write returns 0 and so gives up the whole replacement, including the deletions
      // above.
      if (!store.SaveLog(key, PeriodRecordValue(kind, key, period))) return 0;
    }
    return 1;
  };
  int stored = 0;
  if (isDevice) {
    // The periods and the device's enable flag go together or not at all.
    const char* field = kind == ScheduleKind::kAlarm ? "sch_alarm" : "sch_record";
    stored = panelkit::ChangeRecordFilesTogether(ScheduleDbPath(), replacePeriods, DeviceDbPath(),
                                                 [&](CMyAdoFile& store) {
                                                   return store.UpdateSetValue(key, field, enabled ? "1" : "0", nullptr, 0);
                                                 });
  } else {
    stored = panelkit::ChangeRecordFile(ScheduleDbPath(), nullptr, replacePeriods,
                                        panelkit::WriteBack::kWhenChangedAndSucceeded);
  }
  if (!stored) return ScheduleSave::kNotStored;
  RefillTable(key, kind, periods);
  return ScheduleSave::kSaved;
}

// Counts records of both kinds, since m_type is not looked at.
bool OwnsScheduleRecords(const char* name) {
  return CPublicSet::GetDbCount(DeviceKey(name), ScheduleDbPath()) > 0;
}

DeviceRename RenameDeviceRecords(const char* oldName, const char* newName) {
  const CString oldKey = DeviceKey(oldName), newKey = DeviceKey(newName);
  bool taken = false, deviceFound = true;
  const int renamed = panelkit::ChangeRecordFilesTogether(
      ScheduleDbPath(),
      [&](CMyAdoFile& store) {
        // Numbers the new name holds already would be taken over by the old name's records.
        if (store.GetLogCount(newKey) > 0) taken = true;
        return !taken && RenameRecords(store, oldKey, newKey) ? 1 : 0;
      },
      DeviceDbPath(),
      [&](CMyAdoFile& store) {
        char value[CItemData::kValueSize + 1];
        // Only whether a record exists matters here; the text read into value is not used.
        // Renaming a name to itself also ends as taken if it has any record.
        if (store.GetFileData(newKey, value)) taken = true;
        if (taken) return 0;
        // A missing device record still returns 1, because a 0 would also undo the renamed
        // schedule records.
        if (!store.GetFileData(oldKey, value)) {
          deviceFound = false;
          return 1;
        }
        return store.UpdateSetValue(oldKey, "dev_alias", newKey, nullptr, 0);
      });
  // A taken name makes the callbacks return 0 as well, so it must be tested before renamed, or it
  // would be reported as kNotStored.
  if (taken) return DeviceRename::kNameTaken;
  if (!renamed) return DeviceRename::kNotStored;
  return deviceFound ? DeviceRename::kRenamed : DeviceRename::kNoDeviceRecord;
}

std::vector<CString> ScheduleTableNames(ScheduleKind kind) {
  std::vector<CString> names;
  // Held over the whole scan, so the names all come from one state of the tables.
  ScheduleTableLock lock;
  for (int i = 0; i < kScheduleTables; ++i) {
    CString name;
    if (CPublicSet::GetSchName(name, i, KindNumber(kind))) names.push_back(name);
  }
  return names;
}

}  // namespace catalogue
