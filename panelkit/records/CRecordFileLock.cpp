/*
 * Looks the lock type up once and keeps it, so the destructor releases exactly what the
 * constructor waited for.
 */
#include "panelkit/records/CRecordFileLock.h"

#include "panelkit/records/DB_HMUTEX.h"

CRecordFileLock::CRecordFileLock(DB_HMUTEX* locks, const char* path)
    : m_locks(locks), m_type(locks ? locks->GetType(path) : -1) {
  if (m_locks) m_locks->WaitForDeal(m_type);
}

CRecordFileLock::~CRecordFileLock() {
  if (m_locks) m_locks->Release(m_type);
}
