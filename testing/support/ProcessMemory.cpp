/*
 * Reads the working set from the process memory counters, whose cb field must hold the structure's
 * size before the call.
 */
#include "support/ProcessMemory.h"

#include <windows.h>
#include <psapi.h>

namespace testing_support {

size_t WorkingSetBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.WorkingSetSize;
}

}  // namespace testing_support
