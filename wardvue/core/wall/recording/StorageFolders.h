#pragma once
// Where recordings and snapshots of a device go. The storage root is the settings' storage
// folder (with a separator added when it has none) or the program folder: records under
// "<root>Record\<device>", snapshots under "<root>Snap\<device>\". A device name that could
// lead out of its folder (separators, "..", drive marks) gives no folder at all.
#include "mfc/core/CString.h"

CString StorageRoot();
// Builds and creates the folder; false, path empty, when the name is refused or the folder
// cannot be made. An empty name gives the "Record" (or "Snap") folder itself.
bool RecordFolderOf(const char* alias, CString& path);
bool SnapFolderOf(const char* alias, CString& path);
// True when the name can stand as one folder name below the root.
bool IsSafeFolderName(const char* alias);

// Free megabytes of the volume holding path; kUnknownFreeSpace when it cannot be measured (an
// empty or unreachable path), which never counts as a full disk.
constexpr double kUnknownFreeSpace = -1.0;
double GetFreeSpaceMB(const char* path);

// Local time as "%Y%m%d_%H%M%S".
CString FileTimeStamp(const SYSTEMTIME& time);
