#pragma once
// The named mutexes that guard the record files, one per file and one for the client's alarm-log
// work. Every process that opens the same names shares them; a thread may take one again while
// it holds it (each take needs its own release).
#include <windows.h>

#include "panelkit/PanelkitApi.h"

class PANELKIT_API DB_HMUTEX {
 public:
  enum : int { kLockCount = 5 };

  // Creates the five mutexes, or opens them when another process made them, without owning them.
  DB_HMUTEX();
  ~DB_HMUTEX();
  DB_HMUTEX(const DB_HMUTEX&) = delete;
  DB_HMUTEX& operator=(const DB_HMUTEX&) = delete;

  // The lock type of a record file path (0 to 3), of "ALARM_DEAL" (4), or -1.
  int GetType(const char* path) const;
  // Waits without a time limit until this thread owns the mutex of type 0 to 4; a mutex left
  // by a thread that ended counts as taken. Other types do nothing.
  void WaitForDeal(int type);
  // Releases the mutex of type 0 to 4 that this thread owns; other types do nothing.
  void Release(int type);

 private:
  HANDLE m_mutex[kLockCount];
};
