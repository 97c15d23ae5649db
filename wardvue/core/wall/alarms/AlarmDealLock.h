#pragma once
// The alarm-handling lock (index 4 of the record-file locks) for a scope. The alarm log writer
// and the alarm log viewer each change the log only while they hold it, so neither loses the
// other's records.
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"

class AlarmDealLock {
 public:
  enum : int { kIndex = 4 };
  AlarmDealLock() {
    if (CPublicSet::m_pdbMutex) CPublicSet::m_pdbMutex->WaitForDeal(kIndex);
  }
  ~AlarmDealLock() {
    if (CPublicSet::m_pdbMutex) CPublicSet::m_pdbMutex->Release(kIndex);
  }
  AlarmDealLock(const AlarmDealLock&) = delete;
  AlarmDealLock& operator=(const AlarmDealLock&) = delete;
};
