/*
 * Guards the record files with named Windows mutexes shared between processes. The lock type that
 * GetType finds for a path indexes the handle array; a caller passes it to WaitForDeal and then,
 * on the same thread, to Release.
 */
#include "panelkit/records/DB_HMUTEX.h"

#include "panelkit/records/DataFolder.h"

namespace {

// Indexed by lock type, so the order must match RecordFileType.
const char* const kMutexNames[DB_HMUTEX::kLockCount] = {"device", "sch_Record", "AlarmLog",
                                                       "device_param", "dev_alarm_deal"};

}  // namespace

DB_HMUTEX::DB_HMUTEX() {
  for (int type = 0; type < kLockCount; ++type) {
    m_mutex[type] = CreateMutexA(nullptr, FALSE, kMutexNames[type]);
  }
}

DB_HMUTEX::~DB_HMUTEX() {
  for (HANDLE mutex : m_mutex) {
    if (!mutex) continue;
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  }
}

int DB_HMUTEX::GetType(const char* path) const { return panelkit::RecordFileTypeOf(path); }

void DB_HMUTEX::WaitForDeal(int type) {
  if (type < 0 || type >= kLockCount || !m_mutex[type]) return;
  WaitForSingleObject(m_mutex[type], INFINITE);
}

void DB_HMUTEX::Release(int type) {
  if (type < 0 || type >= kLockCount || !m_mutex[type]) return;
  ReleaseMutex(m_mutex[type]);
}
