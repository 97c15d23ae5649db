#include "records/ScheduleRecords.h"

#include <cstdlib>

#include "devices/list/DeviceKey.h"
#include "devices/schedules/ScheduleTableLock.h"
#include "panelkit/records/FieldText.h"
#include "panelkit/records/RecordFileChange.h"
#include "devices/list/CDeviceRecords.h"
#include "records/DeviceRecord.h"

namespace catalogue {

namespace {

constexpr int kScheduleTables = 50;

int KindNumber(ScheduleKind kind) { return kind == ScheduleKind::kAlarm ? 1 : 0; }

bool IsOfKind(const char* value, ScheduleKind kind) {
  return std::atoi(CPublicSet::GetFieldValue("m_type", value)) == KindNumber(kind);
}

bool HasTable(const char* owner, ScheduleKind kind) {
  CString name;
  for (int i = 0; i < kScheduleTables; ++i) {
    CPublicSet::GetSchName(name, i, KindNumber(kind));
    if (name.IsEmpty() || name == owner) return true;  // its own table, or a free one
  }
  return false;
}

void RefillTable(const char* owner, ScheduleKind kind, const std::vector<CSchTime>& periods) {
  ScheduleTableLock lock;
  CPublicSet::SchReset(KindNumber(kind), owner);
  for (const CSchTime& period : periods) CPublicSet::InsertSchData(owner, period.AsDouble(), KindNumber(kind));
}

// Renames every numbered record of from to to in the store; false when one could not be.
bool RenameRecords(CMyAdoFile& store, const char* from, const char* to, const char* path) {
  const int count = store.GetLogCount(from);
  for (int n = 1; n <= count; ++n) {
    if (!store.GetLogValue(from, n)) continue;
    if (!store.UpdateSetValue(from, "dev_alias", to, path, n)) return false;
  }
  return true;
}

bool RenameScheduleRecords(const char* from, const char* to) {
  const CString path = ScheduleDbPath();
  return panelkit::ChangeRecordFile(
             path, nullptr,
             [&](CMyAdoFile& store) { return RenameRecords(store, from, to, path) ? 1 : 0; },
             panelkit::WriteBack::kWhenChangedAndSucceeded) != 0;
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
  if (!isDevice && !periods.empty()) {
    ScheduleTableLock lock;
    if (!HasTable(key, kind)) return ScheduleSave::kNoFreeSet;
  }
  const ScheduleKind other = kind == ScheduleKind::kAlarm ? ScheduleKind::kRecord : ScheduleKind::kAlarm;
  const int stored = panelkit::ChangeRecordFile(
      ScheduleDbPath(), nullptr,
      [&](CMyAdoFile& store) {
        const int count = store.GetLogCount(key);
        for (int n = 1; n <= count; ++n) {
          const char* value = store.GetLogValue(key, n);
          if (value && !IsOfKind(value, other)) store.DelValueIndex(key, nullptr, n);
        }
        for (const CSchTime& period : periods) {
          if (!store.SaveLog(key, PeriodRecordValue(kind, key, period))) return 0;
        }
        return 1;
      },
      panelkit::WriteBack::kWhenChangedAndSucceeded);
  if (!stored) return ScheduleSave::kNotStored;
  if (isDevice) {
    const char* field = kind == ScheduleKind::kAlarm ? "sch_alarm" : "sch_record";
    if (!SetDeviceField(owner, field, enabled ? "1" : "0")) return ScheduleSave::kNotStored;
  }
  RefillTable(key, kind, periods);
  return ScheduleSave::kSaved;
}

DeviceRename RenameDeviceRecords(const char* oldName, const char* newName) {
  const CString oldKey = DeviceKey(oldName), newKey = DeviceKey(newName);
  if (DeviceExists(newName) || CPublicSet::GetDbCount(newKey, ScheduleDbPath()) > 0)
    return DeviceRename::kNameTaken;
  if (!RenameScheduleRecords(oldKey, newKey)) return DeviceRename::kNotStored;
  if (!DeviceExists(oldName)) return DeviceRename::kNoDeviceRecord;
  if (!CPublicSet::UpdateSetValue(oldKey, "dev_alias", newKey, DeviceDbPath(), 0)) {
    RenameScheduleRecords(newKey, oldKey);  // the device keeps its old name whole
    return DeviceRename::kNotStored;
  }
  return DeviceRename::kRenamed;
}

bool DeleteDeviceRecords(const char* name) {
  const CString key = DeviceKey(name);
  const int removed = panelkit::ChangeRecordFile(ScheduleDbPath(), nullptr, [&](CMyAdoFile& store) {
    const int count = store.GetLogCount(key);
    for (int n = 1; n <= count; ++n) store.DelValueIndex(key, nullptr, n);
    return 1;
  });
  if (!removed) return false;
  return panelkit::ChangeRecordFile(DeviceDbPath(), nullptr, [&](CMyAdoFile& store) {
           return store.DelValueIndex(key, nullptr, 0);
         }) != 0;
}

bool RemoveNamedSchedule(const char* name, ScheduleKind kind) {
  const int removed = panelkit::ChangeRecordFile(ScheduleDbPath(), nullptr, [&](CMyAdoFile& store) {
    const int count = store.GetLogCount(name);
    for (int n = 1; n <= count; ++n) {
      const char* value = store.GetLogValue(name, n);
      if (value && IsOfKind(value, kind)) store.DelValueIndex(name, nullptr, n);
    }
    return 1;
  });
  if (!removed) return false;
  RefillTable(name, kind, {});
  return true;
}

std::vector<CString> ScheduleTableNames(ScheduleKind kind) {
  std::vector<CString> names;
  ScheduleTableLock lock;
  for (int i = 0; i < kScheduleTables; ++i) {
    CString name;
    if (CPublicSet::GetSchName(name, i, KindNumber(kind))) names.push_back(name);
  }
  return names;
}

}  // namespace catalogue
