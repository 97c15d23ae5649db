#pragma once
// Holds the lock of one record file for a scope. It remembers the lock type it took, so a long
// path can never leave a file locked.
#include "panelkit/PanelkitApi.h"

class DB_HMUTEX;

class PANELKIT_API CRecordFileLock {
 public:
  // Paths that are no record file, and a null lock set, lock nothing.
  CRecordFileLock(DB_HMUTEX* locks, const char* path);
  ~CRecordFileLock();
  CRecordFileLock(const CRecordFileLock&) = delete;
  CRecordFileLock& operator=(const CRecordFileLock&) = delete;

  int GetType() const { return m_type; }

 private:
  DB_HMUTEX* m_locks;
  int m_type;
};
