#include "wall/alarms/CAlarmLogWriter.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mfc/core/CMapStringToOb.h"
#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "wall/alarms/AlarmDealLock.h"
#include "wall/alarms/AlarmLogLine.h"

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

// One device's lines, oldest first: thinning for each line's time, then the lines added. False
// when they were not written: the log could not be read (never write beside a log it could not
// read) or not saved.
bool WriteDeviceLines(const CString& path, const CString& alias, const std::vector<PendingLine>& lines) {
  AlarmDealLock hold;
  CMyAdoFile store(CPublicSet::m_pdbMutex);
  if (!store.ReadOutFile(path, alias, 0)) return false;
  for (const PendingLine& line : lines) {
    if (line.hasTime) Prune(store, alias, line.time);
  }
  for (const PendingLine& line : lines) {
    if (!store.SaveLog(alias, line.text)) return false;
  }
  return store.SaveToFile(path) != 0;
}

PendingLine ToPending(const CString& text) {
  PendingLine line{text, false, CTime()};
  line.hasTime = CPublicSet::StrToTime(CPublicSet::GetFieldValue("date_time", text), line.time) != 0;
  return line;
}

}  // namespace

void CAlarmLogWriter::Queue(const CString& line) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_lines.push_front(line);
  TrimLocked();
}

void CAlarmLogWriter::TrimLocked() {
  while (m_lines.size() > kMaxPending) {
    const CString alias = CPublicSet::GetFieldValue("dev_alias", m_lines.back());
    m_lines.pop_back();
    if (alias.IsEmpty()) continue;  // a flush would drop it anyway
    Dropped& dropped = m_dropped[std::string(alias)];
    ++dropped.count;
    GetLocalTime(&dropped.lastDrop);
  }
}

void CAlarmLogWriter::RequeueLocked(const std::vector<CString>& oldestFirst) {
  for (auto line = oldestFirst.rbegin(); line != oldestFirst.rend(); ++line) m_lines.push_back(*line);
  TrimLocked();
}

CString CAlarmLogWriter::DroppedLinesText(int count) {
  CString text;
  text.Format("%d alarm lines of this device were dropped while the alarm log could not be written", count);
  return text;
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
  std::map<std::string, Dropped> dropped;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    while (!m_lines.empty()) {
      taken.push_back(m_lines.back());
      m_lines.pop_back();
    }
    dropped.swap(m_dropped);
  }
  std::map<std::string, std::vector<PendingLine>> byDevice;
  std::vector<std::string> order;
  // A device's dropped lines are told of first: they were older than those still queued.
  for (const auto& [alias, note] : dropped) {
    order.push_back(alias);
    byDevice[alias].push_back(ToPending(
        BuildAlarmLogLine(alias.c_str(), note.lastDrop, 0, 0, DroppedLinesText(note.count), "", "")));
  }
  std::vector<std::pair<std::string, CString>> listable;  // oldest first
  for (const CString& text : taken) {
    const CString alias = CPublicSet::GetFieldValue("dev_alias", text);
    const CString date = CPublicSet::GetFieldValue("date_time", text);
    if (text.IsEmpty() || alias.IsEmpty() || date.IsEmpty()) continue;  // dropped, as the viewer could not list it
    const std::string key(alias);
    if (!byDevice.count(key)) order.push_back(key);
    byDevice[key].push_back(ToPending(text));
    listable.emplace_back(key, text);
  }
  const CString path = LogPath();
  std::set<std::string> unwritten;
  for (const std::string& alias : order) {
    if (!WriteDeviceLines(path, alias.c_str(), byDevice[alias])) unwritten.insert(alias);
  }
  if (!unwritten.empty()) {
    std::vector<CString> again;  // oldest first, as they were taken
    for (const auto& [alias, text] : listable) {
      if (unwritten.count(alias)) again.push_back(text);
    }
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& [alias, note] : dropped) {
      if (!unwritten.count(alias)) continue;
      Dropped& kept = m_dropped[alias];  // a trim meanwhile may have counted some already
      kept.count += note.count;
      if (!kept.lastDrop.wYear) kept.lastDrop = note.lastDrop;
    }
    RequeueLocked(again);
  }
  InterlockedExchange(&m_flushing, 0);
}
