#pragma once
#include <cstddef>
#include <string>

namespace replaydock {

// The checks a path asked for by name passes before it is made absolute: 1 to 127 bytes, no
// NUL, no leading double separator (shares, device paths), no ':' but right after a leading
// drive letter, and no ".." segment.
bool IsAcceptableRequestPath(const char* bytes, size_t length);

// Whether an absolute path lies below "X:\MediaRecord\" of a drive D to Z.
bool LiesInRecordRoot(const std::string& fullPath);

// "X:\MediaRecord" of drive letter `drive`.
std::string RecordRoot(char drive);

// Case-insensitive comparison of two paths (ASCII letters).
bool SamePath(const std::string& a, const std::string& b);

}  // namespace replaydock
