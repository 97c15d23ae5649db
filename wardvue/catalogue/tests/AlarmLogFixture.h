#pragma once
// Writes alarm log lines as the alarm log writer does: each under the next number of its device.
#include <vector>

#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/CPublicSet.h"
#include "records/AlarmLogQueries.h"

inline bool WriteAlarmLog(const std::vector<CString>& lines) {
  CMyAdoFile store(CPublicSet::m_pdbMutex);
  if (!store.ReadOutFile(catalogue::AlarmLogPath(), nullptr, 0)) return false;
  for (const CString& line : lines)
    if (!store.SaveLog(CPublicSet::GetFieldValue("dev_alias", line), line)) return false;
  return store.SaveToFile(catalogue::AlarmLogPath()) != 0;
}

// The value of "<device>;<n>" in the log ("" when there is none).
inline std::string AlarmLogValue(const char* device, int n) {
  char* value = CPublicSet::GetValueIndex(device, n, catalogue::AlarmLogPath());
  return value ? value : "";
}
