#include "ModuleChecks.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <chrono>
#include <cstdlib>

#include "support/TempDir.h"
#include "support/WindowCapture.h"

namespace module_checks {

uint32_t MiddleColour(HWND window) {
  const testing_support::Capture capture = testing_support::CaptureWindow(window);
  if (capture.width < 8 || capture.height < 8) return 0xFFFFFFFF;
  return capture.MeanOf(capture.width / 4, capture.height / 3, capture.width * 3 / 4, capture.height * 5 / 6);
}

bool LooksLike(uint32_t rgb, uint32_t expected) {
  if (rgb > 0xFFFFFF) return false;
  auto similar = [](int a, int b) { return std::abs(a - b) < 40; };
  return similar(testing_support::Red(rgb), testing_support::Red(expected)) &&
         similar(testing_support::Green(rgb), testing_support::Green(expected)) &&
         similar(testing_support::Blue(rgb), testing_support::Blue(expected));
}

bool WaitForColour(HWND window, uint32_t expected, int milliseconds) {
  return testing_support::WaitUntil([&] { return LooksLike(MiddleColour(window), expected); },
                                    std::chrono::milliseconds(milliseconds));
}

int ModuleThreads(const char* dll) {
  using QueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  constexpr int kThreadStartAddress = 9;
  auto query = reinterpret_cast<QueryThread>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
  HMODULE module = GetModuleHandleA(dll);
  MODULEINFO info{};
  if (!query || !module || !GetModuleInformation(GetCurrentProcess(), module, &info, sizeof info)) return -1;
  const auto begin = reinterpret_cast<uintptr_t>(info.lpBaseOfDll);
  const uintptr_t end = begin + info.SizeOfImage;

  int count = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
    if (!thread) continue;
    void* start = nullptr;
    if (query(thread, kThreadStartAddress, &start, sizeof start, nullptr) == 0) {
      const auto at = reinterpret_cast<uintptr_t>(start);
      if (at >= begin && at < end) ++count;
    }
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  return count;
}

}  // namespace module_checks
