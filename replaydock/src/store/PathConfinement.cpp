/*
 * Decides by text alone, without touching the disk, whether a path may be asked for and whether it
 * lies below a recording root. ResolveRequestPath runs the acceptance check on the raw request and
 * again on the absolute path, and only then tests the root.
 */
#include "PathConfinement.h"

#include "PlaybackProtocol.h"

namespace replaydock {

namespace {

const char kRootFolder[] = "MediaRecord";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool HasParentSegment(const std::string& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    // Windows drops trailing dots and blanks of a segment, so "... " names the parent too.
    const std::string segment = path.substr(start, end - start);
    const size_t lastKept = segment.find_last_not_of(". ");
    // "..." and ".. " are caught, while "..a" passes because its "a" is kept.
    if (segment.find("..") == 0 && lastKept == std::string::npos) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool IsAcceptableRequestPath(const char* bytes, size_t length) {
  if (length == 0 || length > PB_PATH_MAX) return false;
  const std::string path(bytes, length);
  if (path.find('\0') != std::string::npos) return false;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return false;
  // Besides a misplaced drive, this refuses a named stream such as "D:\a.avi:x", whose second
  // colon follows a valid first one.
  const size_t colon = path.find(':');
  if (colon != std::string::npos && (colon != 1 || !IsLetter(path[0]) ||
                                     path.find(':', colon + 1) != std::string::npos)) {
    return false;
  }
  return !HasParentSegment(path);
}

std::string RecordRoot(char drive) { return std::string(1, drive) + ":\\" + kRootFolder; }

bool LiesInRecordRoot(const std::string& fullPath) {
  const std::string root = RecordRoot('D') + "\\";
  // The root folder itself is refused; at least one character must follow its separator.
  if (fullPath.size() <= root.size()) return false;
  const char drive = Lower(fullPath[0]);
  if (drive < 'd' || drive > 'z') return false;
  // The drive was checked above, so the comparison starts at the colon: for "E:\MediaRecord\a" it
  // takes the 14 characters ":\MediaRecord\".
  return SamePath(fullPath.substr(1, root.size() - 1), root.substr(1));
}

bool SamePath(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace replaydock
