#include "DiskSpace.h"

#include <windows.h>

#include "RecordPaths.h"
#include "seams/Seams.h"

namespace camshared {

bool RecordSpaceAvailable(const std::string& filePath) {
  // Free space that cannot be measured (a share out of reach, a path too long to resolve) is
  // unknown, and unknown never refuses or ends a recording: losing the recording would be worse
  // than a disk that turns out full.
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(filePath.c_str(), sizeof full, full, nullptr);
  if (length == 0 || length >= sizeof full) return true;
  const std::string folder = FolderOf(full);
  ULARGE_INTEGER available;
  if (folder.empty() || !GetDiskFreeSpaceExA(folder.c_str(), &available, nullptr, nullptr)) return true;
  const unsigned long long limit = seams::RecordMinFreeMiB(kRecordMinFreeMiB);
  return available.QuadPart / (1024ull * 1024ull) > limit;
}

}  // namespace camshared
