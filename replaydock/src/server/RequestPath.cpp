#include "RequestPath.h"

#include <windows.h>

#include "PathConfinement.h"

namespace replaydock {

namespace {

// True when a folder or the file on the way from the drive's root is a reparse point.
bool PassesReparsePoint(const std::string& fullPath) {
  for (size_t cut = fullPath.find('\\', 3); ; cut = fullPath.find('\\', cut + 1)) {
    const std::string step = cut == std::string::npos ? fullPath : fullPath.substr(0, cut);
    const DWORD attributes = GetFileAttributesA(step.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      return true;
    }
    if (cut == std::string::npos) return false;
  }
}

}  // namespace

std::string ResolveRequestPath(const std::string& requested, const ListedPaths& listed) {
  if (!IsAcceptableRequestPath(requested.data(), requested.size())) return {};
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(requested.c_str(), sizeof(full), full, nullptr);
  if (length == 0 || length >= sizeof(full)) return {};
  const std::string path(full, length);
  // What the path became must still be a plain drive path.
  if (!IsAcceptableRequestPath(path.data(), path.size())) return {};
  if (!LiesInRecordRoot(path) && !listed.Contains(path) && !listed.Contains(requested)) return {};
  if (PassesReparsePoint(path)) return {};
  return path;
}

}  // namespace replaydock
