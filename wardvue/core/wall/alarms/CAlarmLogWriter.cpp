#include "wall/alarms/CAlarmLogWriter.h"

#include <map>
#include <string>
#include <vector>

#include "mfc/core/CMapStringToOb.h"
#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "wall/alarms/AlarmDealLock.h"

namespace {

struct PendingLine {
  CString text;
  bool hasTime;
  CTime time;
};

// Keeps the device's records dated later than the cutoff, renumbered in their order.
void Prune(CMyAdoFile& store, const CString& alias, const CTime& newest) {
  const int count = store.GetLogCount(alias);
  if (count < CAlarmLogWriter::kPruneFrom) return;
  const __time64_t cutoff = newest.GetTime() - 3600;
  CMapStringToOb records;
  store.GetAllValue(&records, 1);
  std::vector<CString> survivors;
  for (int i = 1; i <= count; ++i) {
    const char* value = CMyAdoFile::GetDataFromMap(&records, alias, i);
    if (!value) continue;
    CTime time;
    if (CPublicSet::StrToTime(CPublicSet::GetFieldValue("date_time", value), time) &&
        time.GetTime() > cutoff) {
      survivors.push_back(value);
    }
    CMyAdoFile::DelItemSaveMap(&records, alias, i);
  }
  CMyAdoFile::FreeMapRecords(&records);
  for (const CString& value : survivors) store.SaveLog(alias, value);
}

// One device's lines, oldest first: thinning for each line's time, then the lines added.
void WriteDeviceLines(const CString& path, const CString& alias, const std::vector<PendingLine>& lines) {
  AlarmDealLock hold;
  CMyAdoFile store(CPublicSet::m_pdbMutex);
  if (!store.ReadOutFile(path, alias, 0)) return;  // never write beside a log it could not read
  for (const PendingLine& line : lines) {
    if (line.hasTime) Prune(store, alias, line.time);
  }
  for (const PendingLine& line : lines) store.SaveLog(alias, line.text);
  store.SaveToFile(path);
}

}  // namespace

void CAlarmLogWriter::Queue(const CString& line) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_lines.push_front(line);
}

size_t CAlarmLogWriter::Pending() {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_lines.size();
}

bool CAlarmLogWriter::BeginFlush() { return InterlockedCompareExchange(&m_flushing, 1, 0) == 0; }

CString CAlarmLogWriter::LogPath() { return CPublicSet::GetDataFolder() + "\\Msg_db\\AlarmLog.db"; }

void CAlarmLogWriter::Flush() {
  InterlockedExchange(&m_flushing, 1);
  std::vector<CString> taken;  // oldest first
  {
    std::lock_guard<std::mutex> hold(m_lock);
    while (!m_lines.empty()) {
      taken.push_back(m_lines.back());
      m_lines.pop_back();
    }
  }
  std::map<std::string, std::vector<PendingLine>> byDevice;
  std::vector<std::string> order;
  for (const CString& text : taken) {
    const CString alias = CPublicSet::GetFieldValue("dev_alias", text);
    const CString date = CPublicSet::GetFieldValue("date_time", text);
    if (text.IsEmpty() || alias.IsEmpty() || date.IsEmpty()) continue;  // dropped, as the viewer could not list it
    PendingLine line{text, false, CTime()};
    line.hasTime = CPublicSet::StrToTime(date, line.time) != 0;
    const std::string key(alias);
    if (!byDevice.count(key)) order.push_back(key);
    byDevice[key].push_back(line);
  }
  const CString path = LogPath();
  for (const std::string& alias : order) WriteDeviceLines(path, alias.c_str(), byDevice[alias]);
  InterlockedExchange(&m_flushing, 0);
}
