#include "RequestPath.h"

#include <windows.h>

#include "PathConfinement.h"
#include "PathReach.h"

namespace replaydock {

std::string ResolveRequestPath(const std::string& requested, const ListedPaths& listed) {
  if (!IsAcceptableRequestPath(requested.data(), requested.size())) return {};
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(requested.c_str(), sizeof(full), full, nullptr);
  if (length == 0 || length >= sizeof(full)) return {};
  const std::string path(full, length);
  // What the path became must still be a plain drive path.
  if (!IsAcceptableRequestPath(path.data(), path.size())) return {};
  if (!LiesInRecordRoot(path) && !listed.Contains(path) && !listed.Contains(requested)) return {};
  // Refused before any reply; the stream's own open checks its handle again.
  if (ReachOf(path) == PathReach::kElsewhere) return {};
  return path;
}

}  // namespace replaydock
