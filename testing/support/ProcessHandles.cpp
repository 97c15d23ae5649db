/*
 * Counts this process's open handles per kind by trying candidate values in turn:
 * GetHandleInformation tells whether a value is open, and NtQueryObject then names its type. The
 * map stays empty when that entry point cannot be found.
 */
#include "support/ProcessHandles.h"

#include <windows.h>

#include <winternl.h>

namespace testing_support {

namespace {
// Handle values are multiples of four from 4 up and are given out lowest first.
constexpr ULONG_PTR kLastProbed = 0x10000;
constexpr int kObjectTypeInformation = 2;
using QueryObject = LONG(NTAPI*)(HANDLE, int, void*, ULONG, ULONG*);
}  // namespace

std::map<std::string, int> OpenHandlesByKind() {
  std::map<std::string, int> kinds;
  auto query = reinterpret_cast<QueryObject>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
  if (!query) return kinds;
  for (ULONG_PTR value = 4; value < kLastProbed; value += 4) {
    HANDLE handle = reinterpret_cast<HANDLE>(value);
    DWORD flags = 0;
    if (!GetHandleInformation(handle, &flags)) continue;
    alignas(8) char buffer[1024];
    ULONG length = 0;
    // An open handle whose type cannot be read still counts, under "?".
    std::string kind = "?";
    if (query(handle, kObjectTypeInformation, buffer, sizeof buffer, &length) == 0) {
      const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer);
      // Length is in bytes: "File" has 8, which gives 4 characters.
      kind.assign(name->Buffer, name->Buffer + name->Length / sizeof(WCHAR));
    }
    ++kinds[kind];
  }
  return kinds;
}

}  // namespace testing_support
