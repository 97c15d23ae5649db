#pragma once
// The storage folder and the storage paths the record supervisor moves between when a disk
// runs short. The storage folder ("file_path" of the settings) is the root under which
// "Record\" and "Snap\" lie; the paths are the values of "file0" .. "file10" of
// "Msg_db\device_param.db", re-read every 30 lookups.
#include <windows.h>

#include "mfc/core/CString.h"

// Free space of a path's drive in MB (2^20 bytes); negative when it cannot be measured
// (unreachable share, bad path), which counts as unknown, never as full.
double MeasureFreeMB(const char* path);

// The storage folder, copied under the lock that guards its changes: other threads read it
// only through here.
CString StorageFolder();
void SetStorageFolder(const char* folder);

class CStorageSpace {
 public:
  static constexpr double kRoomMB = 1000.0;
  static constexpr int kPathCount = 11;

  using FreeSpaceFunction = double (*)(const char* path);
  explicit CStorageSpace(FreeSpaceFunction measure = &MeasureFreeMB) : measure_(measure) {}

  // Measures path's drive into freeMB. With 1000 MB or less, moves path (and the storage folder)
  // to the first storage path with more room; when none has room, sets the no-disk-space flag
  // and steps path to the next storage path. With more room, or an unknown answer, clears it.
  void Check(CString& path, double& freeMB);

  // The cached paths (re-read when the count runs out); for tests.
  CString PathAt(int i);

 private:
  void RefreshWhenDue();
  bool FindPathWithRoom(CString& path);
  void StepToNextPath(CString& path);
  static bool Usable(const CString& path);

  FreeSpaceFunction measure_;
  CString paths_[kPathCount];
  int refreshCount_ = 0;
};

// The client's one storage check (the record supervisor, the settings dialog after saving).
void CheckStorageSpace(CString& path, double* freeMB);
