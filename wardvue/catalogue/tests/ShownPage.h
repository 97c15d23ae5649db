#pragma once
// The page a device dialog shows: its visible child dialog, waited for.
#include <windows.h>

#include <cwchar>

#include "support/WindowDriver.h"

inline HWND ShownPage(HWND dialog) {
  HWND found = nullptr;
  testing_support::WaitFor([&] {
    for (HWND child = GetWindow(dialog, GW_CHILD); child && !found; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t name[16] = {};
      GetClassNameW(child, name, 16);
      if (std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(child)) found = child;
    }
    return found != nullptr;
  });
  return found;
}
