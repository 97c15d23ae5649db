/*
 * Deletes devices and named schedules from the record files and then from the schedule tables in
 * memory. Both device deletes change the schedule file and the device file in one joint call,
 * while RemoveNamedSchedule changes the schedule file alone. The tables are emptied only after the
 * files were changed, so a refused delete leaves memory and files in step.
 */
#include "devices/list/RecordDeletes.h"

#include <cstdlib>

#include "devices/list/CDeviceRecords.h"
#include "devices/list/DeviceKey.h"
#include "devices/schedules/ScheduleTableLock.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/RecordFileChange.h"

namespace {

constexpr int kRecordKind = 0;
constexpr int kAlarmKind = 1;

// Removes the records "name;n" for which remove(value) holds. Always 1: a change to write.
template <typename Remove>
int RemoveNumberedRecords(CMyAdoFile& store, const char* name, Remove remove) {
  const int count = store.GetLogCount(name);
  for (int n = 1; n <= count; ++n) {
    const char* value = store.GetLogValue(name, n);
    if (value && remove(value)) store.DelValueIndex(name, nullptr, n);
  }
  return 1;
}

// One lock spans both resets, so a reader holding it cannot find one kind emptied and the other
// still filled.
void EmptyTables(const char* name) {
  ScheduleTableLock lock;
  CPublicSet::SchReset(kRecordKind, name);
  CPublicSet::SchReset(kAlarmKind, name);
}

}  // namespace

bool DeleteDeviceRecords(const char* name) {
  if (!name || !*name) return false;
  // The same key serves both files and the tables, so all three lose the same device.
  const CString key = DeviceKey(name);
  const bool removed = panelkit::ChangeRecordFilesTogether(
      ScheduleDbPath(),
      [&](CMyAdoFile& store) { return RemoveNumberedRecords(store, key, [](const char*) { return true; }); },
      DeviceDbPath(), [&](CMyAdoFile& store) { return store.DelValueIndex(key, nullptr, 0); });
  if (removed) EmptyTables(key);
  return removed;
}

bool DeleteAllDeviceRecords() {
  const auto empty = [](CMyAdoFile& store) {
    store.DeleteAll();
    return 1;
  };
  if (!panelkit::ChangeRecordFilesTogether(ScheduleDbPath(), empty, DeviceDbPath(), empty)) return false;
  EmptyTables("");
  return true;
}

bool RemoveNamedSchedule(const char* name, int kind) {
  if (!name || !*name) return false;
  // For kind 1 the other kind is 0; for any other value it is 1.
  const int other = kind == kAlarmKind ? kRecordKind : kAlarmKind;
  const int removed = panelkit::ChangeRecordFile(
      ScheduleDbPath(), nullptr,
      [&](CMyAdoFile& store) {
        return RemoveNumberedRecords(store, name, [&](const char* value) {
          // atoi reads text that is no number as 0, so such a record goes with kind 0 and stays
          // with kind 1.
          return std::atoi(CPublicSet::GetFieldValue("m_type", value)) != other;
        });
      },
      panelkit::WriteBack::kWhenChangedAndSucceeded);
  if (!removed) return false;
  ScheduleTableLock lock;
  CPublicSet::SchReset(kind, name);
  return true;
}
