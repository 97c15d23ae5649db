/*
 * Measures free disk space and moves the storage folder to another configured path when the
 * current one runs short. CheckStorageSpace is the shared entry: it runs Check on one static
 * CStorageSpace, which measures, looks for a path with room, and sets or clears the no-disk-space
 * flag. A move changes both the caller's path and g_settings.file_path. The setting has its own
 * lock, taken inside the one around the check, so code holding the folder lock must not call the
 * check.
 */
#include "devices/storage/StorageSpace.h"

#include <cstdio>

#include "devices/list/ClientFlags.h"
#include "devices/list/ProcessSection.h"
#include "panelkit/records/CPublicSet.h"
#include "seams/Seams.h"
#include "settings/SystemSettings.h"

namespace {

constexpr int kRefreshEvery = 30;
// Paths of this length or more cannot become "file_path" (a field of 256 bytes with its zero).
constexpr int kLongestPath = 255;

CRITICAL_SECTION* FolderSection() {
  static ProcessSection section;
  return section.Get();
}

}  // namespace

double MeasureFreeMB(const char* path) {
  if (!path || !*path) return -1;
  double seamMB = 0;
  if (seams::FreeSpaceMiB(path, &seamMB)) return seamMB;
  // The drive root ("X:\"); a share or another form is measured as it stands.
  CString root = path;
  // "D:\Video" is measured as "D:\", so a folder that does not exist yet still gives an answer.
  if (root.GetLength() >= 3 && root[1] == ':') root = root.Left(3);
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExA(root, &available, nullptr, nullptr)) return -1;
  return static_cast<double>(available.QuadPart) / (1024.0 * 1024.0);
}

CString StorageFolder() {
  SectionGuard guard(FolderSection());
  return CString(g_settings.file_path);
}

void SetStorageFolder(const char* folder) {
  SectionGuard guard(FolderSection());
  std::snprintf(g_settings.file_path, sizeof g_settings.file_path, "%s", folder ? folder : "");
}

bool CStorageSpace::Usable(const CString& path) {
  return !path.IsEmpty() && path.GetLength() <= kLongestPath - 1;
}

void CStorageSpace::RefreshWhenDue() {
  // The count starts at 0, so the first call reads the paths. It is then set to 30: the next 29
  // calls use the cache and the 30th reads again.
  if (--refreshCount_ > 0) return;
  const CString file = DeviceParamPath();
  for (int i = 0; i < kPathCount; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "file%i", i);
    char value[1024] = {};
    paths_[i] = CPublicSet::GetDataFromKey(key, value, file) ? CString(value) : CString();
  }
  refreshCount_ = kRefreshEvery;
}

CString CStorageSpace::PathAt(int i) {
  RefreshWhenDue();
  return i >= 0 && i < kPathCount ? paths_[i] : CString();
}

bool CStorageSpace::FindPathWithRoom(CString& path) {
  RefreshWhenDue();
  for (const CString& candidate : paths_) {
    if (!Usable(candidate)) continue;
    // An unknown answer is no room found: the search goes on.
    if (measure_(candidate) > kRoomMB) {
      path = candidate;
      SetStorageFolder(path);
      return true;
    }
  }
  return false;
}

// Moves forward only: from paths_[2] it takes the first usable, different path among paths_[3] to
// paths_[10]. From the last path, or one not in the list, path stays as it is.
void CStorageSpace::StepToNextPath(CString& path) {
  RefreshWhenDue();
  for (int i = 0; i < kPathCount - 1; ++i) {
    if (paths_[i].IsEmpty() || paths_[i] != path) continue;
    for (int j = i + 1; j < kPathCount; ++j) {
      if (!Usable(paths_[j]) || paths_[j] == path) continue;
      path = paths_[j];
      SetStorageFolder(path);
      return;
    }
    return;
  }
}

// freeMB stays the figure for the folder passed in, even when path moves on;
// CRecordSupervisor::CheckDisk relies on this and keeps its own copy of the folder measured.
void CStorageSpace::Check(CString& path, double& freeMB) {
  freeMB = measure_(path);
  if (freeMB < 0 || freeMB > kRoomMB) {
    SetNoDiskSpace(false);
    return;
  }
  if (FindPathWithRoom(path)) {
    SetNoDiskSpace(false);
    return;
  }
  SetNoDiskSpace(true);
  StepToNextPath(path);
}

void CheckStorageSpace(CString& path, double* freeMB) {
  static CStorageSpace storage;
  static ProcessSection section;
  double measured = 0;
  {
    SectionGuard guard(section.Get());
    storage.Check(path, measured);
  }
  if (freeMB) *freeMB = measured;
}
