#pragma once
// The message boxes a test's dialogs showed, as the message box seam logs them.
#include <string>

#include "support/TempDir.h"
#include "support/WindowDriver.h"

// Waits until the log at path holds key after position seen, and moves seen past it: each call
// waits for one more showing of the box.
inline bool WaitForBoxInLog(const std::string& path, const char* key, size_t& seen) {
  return testing_support::WaitFor([&] {
    const std::string log = testing_support::ReadFileBytes(path);
    const size_t at = log.find(key, seen);
    if (at == std::string::npos) return false;
    seen = at + 1;
    return true;
  });
}
