/*
 * Counts a DLL's threads by asking ntdll for the start address of each thread in this process and
 * comparing it with the DLL's mapped image range.
 */
#include "ModuleChecks.h"

#include <psapi.h>
#include <tlhelp32.h>

namespace module_checks {

int ModuleThreads(const char* dll) {
  using QueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  constexpr int kThreadStartAddress = 9;
  auto query = reinterpret_cast<QueryThread>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
  HMODULE module = GetModuleHandleA(dll);
  MODULEINFO info{};
  // A DLL that is not loaded gives -1, so it can't be mistaken for a loaded one with no threads.
  if (!query || !module || !GetModuleInformation(GetCurrentProcess(), module, &info, sizeof info)) return -1;
  const auto begin = reinterpret_cast<uintptr_t>(info.lpBaseOfDll);
  const uintptr_t end = begin + info.SizeOfImage;

  int count = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    // The snapshot holds the threads of the whole system, whatever process id is passed.
    if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
    // A thread may have ended since the snapshot; it is left out.
    if (!thread) continue;
    void* start = nullptr;
    if (query(thread, kThreadStartAddress, &start, sizeof start, nullptr) == 0) {
      const auto at = reinterpret_cast<uintptr_t>(start);
      // The end is exclusive: with base 0x10000 and size 0x5000, 0x14FFF counts and 0x15000 does
      // not.
      if (at >= begin && at < end) ++count;
    }
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  return count;
}

}  // namespace module_checks
