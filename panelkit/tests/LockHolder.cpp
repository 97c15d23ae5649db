// Takes one record-file lock in a process of its own, for the cross-process lock tests.
// Usage: lock_holder <type> <held-event> <release-event> [exit]
// Signals held-event once it owns the lock, waits for release-event, then releases the lock
// and ends, or, with "exit", ends without releasing it.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "panelkit/records/DB_HMUTEX.h"

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const int type = std::atoi(argv[1]);
  HANDLE held = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
  HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, argv[3]);
  if (!held || !release) return 3;
  DB_HMUTEX locks;
  locks.WaitForDeal(type);
  SetEvent(held);
  if (WaitForSingleObject(release, 30000) != WAIT_OBJECT_0) return 4;
  if (argc > 4 && std::strcmp(argv[4], "exit") == 0) ExitProcess(0);
  locks.Release(type);
  return 0;
}
