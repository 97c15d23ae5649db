/*
 * Turns the stored device and schedule values into records in memory and guards lookups and
 * changes with one lock. Load fills the schedule tables, then builds a record for each usable
 * device value and hands it to the map, which owns it until it is freed or forgotten. The thread
 * that holds the lock may enter it again, which lets methods such as SetWindow call FindDevice
 * inside their own locked section. A pointer from a lookup outlives that lookup's lock, so a
 * thread other than the one deleting records must hold DeviceRecordsLock around both the lookup
 * and its use.
 */
#include "devices/list/CDeviceRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/schedules/CSchTime.h"
#include "devices/list/DeviceKey.h"
#include "devices/schedules/DeviceSchedules.h"
#include "devices/schedules/ScheduleTableLock.h"
#include "mfc/core/CStringArray.h"
#include "mfc/core/TextEdge.h"
#include "panelkit/records/CPublicSet.h"
#include "settings/SystemSettings.h"

CString DeviceDbPath() { return g_baseFolder + "\\Msg_db\\device.db"; }
CString ScheduleDbPath() { return g_baseFolder + "\\Msg_db\\sch_Record.db"; }
CString AlarmLogDbPath() { return g_baseFolder + "\\Msg_db\\AlarmLog.db"; }

namespace {

constexpr int kAlarmPeriod = 1;

// Copies a field value into a record field, cut to fit with its terminating zero.
template <size_t N>
void CopyField(char (&field)[N], const CString& value) {
  // An 8-byte field given "abcdefghij" holds "abcdefg"; passing the value through "%s" keeps a '%'
  // in it plain text.
  std::snprintf(field, N, "%s", static_cast<const char*>(value));
}

CString Field(const char* key, const CString& value) { return CPublicSet::GetFieldValue(key, value); }

// "tel": a decimal number from 0 to 255, anything else no preset.
std::uint8_t PresetMask(const CString& tel) {
  // Three digits at most keep atoi far from overflow: "255" gives 255, while "256", "-1" and
  // "1234" all give 0.
  if (tel.IsEmpty() || tel.GetLength() > 3) return 0;
  for (int i = 0; i < tel.GetLength(); ++i)
    if (tel[i] < '0' || tel[i] > '9') return 0;
  const int mask = std::atoi(tel);
  return mask <= 255 ? static_cast<std::uint8_t>(mask) : 0;
}

void LoadOwnPeriods(const char* alias, DeviceSchedules& schedules) {
  const CString key = DeviceKey(alias);
  const CString file = ScheduleDbPath();
  const int count = CPublicSet::GetDbCount(key, file);
  // Indexes count from 1 and are walked from the last down, so a later stored period comes first
  // in its list.
  for (int i = count; i >= 1; --i) {
    const char* stored = CPublicSet::GetValueIndex(key, i, file);
    if (!stored || !*stored) continue;
    const CString value = stored;
    CSchTime period;
    if (!period.FromStoredValue(value)) continue;
    if (std::atoi(Field("m_type", value)) == kAlarmPeriod)
      schedules.alarmPeriods.push_back(period);
    else
      schedules.recordPeriods.push_back(period);
  }
}

}  // namespace

CDeviceRecords::CDeviceRecords() { InitializeCriticalSection(&lock_); }

CDeviceRecords::~CDeviceRecords() {
  FreeDevices();
  DeleteCriticalSection(&lock_);
}

void CDeviceRecords::DeleteRecord(_stDEVINFO* record) {
  if (!record) return;
  delete record->schedules;
  delete record;
}

void CDeviceRecords::LoadSchedules() {
  CStringArray values;
  CPublicSet::GetAllValue(&values, ScheduleDbPath(), "");
  // Taken only after the file has been read, so others waiting for this lock wait for the inserts
  // alone.
  ScheduleTableLock lock;
  for (int i = values.GetSize() - 1; i >= 0; --i) {
    const CString name = Field("dev_alias", values[i]);
    if (name.IsEmpty()) continue;
    CSchTime period;
    if (!period.FromStoredValue(values[i])) continue;
    const int type = std::atoi(Field("m_type", values[i]));
    CPublicSet::InsertSchData(name, period.AsDouble(), type != 0 ? 1 : 0);
  }
}

_stDEVINFO* CDeviceRecords::BuildRecord(const CString& value) {
  const CString alias = Field("dev_alias", value);
  // A name that does not fit its field could never be found again under its key.
  if (alias.IsEmpty() || alias.GetLength() >= static_cast<int>(sizeof(_stDEVINFO::alias)))
    return nullptr;
  auto* record = new _stDEVINFO();
  // Leaves the window null, which FindDeviceByPane never matches, until SetWindow or
  // ExchangeWindow sets one.
  std::memset(record, 0, sizeof *record);
  CopyField(record->alias, alias);
  CopyField(record->devId, Field("dev_id", value));
  CopyField(record->devPassw, Field("dev_passw", value));
  CopyField(record->address, Field("ip_domain", value));
  record->port = static_cast<std::uint16_t>(std::atoi(Field("port", value)));
  CopyField(record->account, Field("account", value));
  CopyField(record->password, Field("passw", value));
  record->seriesLetter = static_cast<char>(std::atoi(Field("dev_series", value)));
  record->relayFlag = static_cast<std::uint8_t>(std::atoi(Field("is_p2p", value)));
  record->presetMask = PresetMask(Field("tel", value));
  CopyField(record->groups, Field("group", value));
  CopyField(record->recordSchedules, Field("planrec", value));
  CopyField(record->alarmSchedules, Field("alarmtime", value));
  record->constantChar = '3';
  record->constantByte = 11;
  auto* schedules = new DeviceSchedules();
  // Both flags reflect only the schedule names in the device value; the periods loaded below do
  // not change them.
  schedules->alarmEmpty = record->alarmSchedules[0] ? 0 : 1;
  schedules->recordEmpty = record->recordSchedules[0] ? 0 : 1;
  LoadOwnPeriods(record->alias, *schedules);
  record->schedules = schedules;
  return record;
}

std::vector<CString> CDeviceRecords::Load() {
  LoadSchedules();
  CStringArray values;
  CPublicSet::GetAllValue(&values, DeviceDbPath(), "");
  CPublicSet::UpdateOrder(values);
  std::vector<CString> rows;
  for (int i = values.GetSize() - 1; i >= 0; --i) {
    if (values[i].IsEmpty()) continue;
    _stDEVINFO* record = BuildRecord(values[i]);
    if (!record) continue;
    // Must come before AddDevice, which deletes the record when the name is already held, whether
    // from an earlier value or an earlier Load.
    rows.push_back(record->alias);
    AddDevice(record->alias, record);
  }
  return rows;
}

_stDEVINFO* CDeviceRecords::FindDevice(const char* alias) const {
  if (!alias) return nullptr;
  DeviceRecordsLock lock(*this);
  const auto found = records_.find(alias);
  return found == records_.end() ? nullptr : found->second;
}

_stDEVINFO* CDeviceRecords::FindDeviceByPane(const CVideoPane* pane) const {
  if (!pane) return nullptr;
  DeviceRecordsLock lock(*this);
  for (const auto& entry : records_)
    if (entry.second->window == pane) return entry.second;
  return nullptr;
}

int CDeviceRecords::AddDevice(const char* alias, _stDEVINFO* record) {
  if (!alias || !record) return 0;
  DeviceRecordsLock lock(*this);
  if (records_.count(alias)) {
    DeleteRecord(record);
    return 0;
  }
  records_[alias] = record;
  return 1;
}

bool CDeviceRecords::RenameDevice(const char* oldAlias, const char* newAlias) {
  if (!oldAlias || !newAlias || std::strlen(newAlias) >= sizeof(_stDEVINFO::alias)) return false;
  DeviceRecordsLock lock(*this);
  const auto found = records_.find(oldAlias);
  // Renaming a device to its present name fails here too, since that name is still in the map.
  if (found == records_.end() || records_.count(newAlias)) return false;
  _stDEVINFO* record = found->second;
  records_.erase(found);
  // The lookup by oldAlias is finished by now, so oldAlias may point into this very field.
  std::snprintf(record->alias, sizeof record->alias, "%s", newAlias);
  records_[newAlias] = record;
  return true;
}

void CDeviceRecords::RemoveDevice(const char* alias) { TakeOut(alias, true); }

void CDeviceRecords::ForgetDevice(const char* alias) { TakeOut(alias, false); }

void CDeviceRecords::TakeOut(const char* alias, bool free) {
  if (!alias) return;
  DeviceRecordsLock lock(*this);
  const auto found = records_.find(alias);
  if (found == records_.end()) return;
  if (free) DeleteRecord(found->second);
  // Erasing by iterator avoids reading alias again, which would dangle if it pointed into the
  // record just freed.
  records_.erase(found);
}

void CDeviceRecords::FreeDevices() {
  DeviceRecordsLock lock(*this);
  for (auto& entry : records_) DeleteRecord(entry.second);
  records_.clear();
}

void CDeviceRecords::ForgetDevices() {
  DeviceRecordsLock lock(*this);
  records_.clear();
}

int CDeviceRecords::Count() const {
  DeviceRecordsLock lock(*this);
  return static_cast<int>(records_.size());
}

// The visitor runs with the lock held, so other threads wait until the walk ends. It may look
// records up, but must not remove the entry it is given, because the walk still stands on it.
void CDeviceRecords::ForEach(
    const std::function<void(const CString& alias, _stDEVINFO& record)>& visit) const {
  DeviceRecordsLock lock(*this);
  for (const auto& entry : records_) visit(CString(entry.first), *entry.second);
}

bool CDeviceRecords::SetWindow(const char* alias, CVideoPane* window) {
  DeviceRecordsLock lock(*this);
  _stDEVINFO* record = FindDevice(alias);
  if (!record) return false;
  record->window = window;
  return true;
}

// The check and the write share one locked section, so when two threads try to replace the same
// expected window with new ones, only the first succeeds. With expected null it claims a device
// only while that device has no window.
bool CDeviceRecords::ExchangeWindow(const char* alias, CVideoPane* expected, CVideoPane* window) {
  DeviceRecordsLock lock(*this);
  _stDEVINFO* record = FindDevice(alias);
  if (!record || record->window != expected) return false;
  record->window = window;
  return true;
}

void WriteRecordText(const CDeviceRecords* records, char* field, size_t size, const char* text) {
  if (!records) {
    AfxCopyUtf8(field, size, text);
    return;
  }
  DeviceRecordsLock lock(*records);
  AfxCopyUtf8(field, size, text);
}

CVideoPane* CDeviceRecords::GetWindow(const char* alias) const {
  DeviceRecordsLock lock(*this);
  const _stDEVINFO* record = FindDevice(alias);
  return record ? record->window : nullptr;
}

// Picks the first group after current's first appearance in names that is neither current nor
// visited. With devices holding "A:B:" and "B:C:", names is A, B, B, C: starting from A, the calls
// return B, then C, then A again as a new round begins. The caller must keep current and visited
// between calls, as both are updated here.
CString CDeviceRecords::NextGroup(CString& current, std::vector<CString>& visited) const {
  std::vector<CString> names;  // every group name met, in walk order
  ForEach([&](const CString&, _stDEVINFO& record) {
    const CString field = record.groups;
    for (int start = 0;;) {
      const int end = field.Find(':', start);
      // A name counts only when a ':' closes it, so "A:B" yields just A, and a field that begins
      // with ':' yields nothing.
      if (end <= start) break;  // no ':' left, or an empty name ends the scan
      names.push_back(field.Mid(start, end - start));
      start = end + 1;
    }
  });
  auto isVisited = [&](const CString& name) {
    return std::find(visited.begin(), visited.end(), name) != visited.end();
  };
  size_t from = 0;
  if (!current.IsEmpty()) {
    const auto first = std::find(names.begin(), names.end(), current);
    // A current group that no device has any more skips the search below and starts a new round.
    from = first == names.end() ? names.size() : static_cast<size_t>(first - names.begin()) + 1;
  }
  for (size_t i = from; i < names.size(); ++i) {
    if (names[i] == current || isVisited(names[i])) continue;
    current = names[i];
    visited.push_back(current);
    return current;
  }
  // The round is over: the next one starts at the first name, marked visited so that it is not
  // offered twice.
  visited.clear();
  current = names.empty() ? CString() : names.front();
  if (!current.IsEmpty()) visited.push_back(current);
  return current;
}
