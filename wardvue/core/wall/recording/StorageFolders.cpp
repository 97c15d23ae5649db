/*
 * Works out, checks and creates the folders for recordings and snapshots, and offers the
 * free-space figure and the time stamp used in file names. Both folder functions go through
 * DeviceFolder, which checks the device name before anything is created for it.
 */
#include "wall/recording/StorageFolders.h"

#include <windows.h>

#include <cctype>
#include <cstring>

#include "app/AppGlobals.h"
#include "app/AppHelpers.h"
#include "devices/storage/StorageSpace.h"
#include "settings/SystemSettings.h"

CString StorageRoot() {
  // The record supervisor may move the storage folder meanwhile: read it under its lock.
  CString root = StorageFolder();
  if (root.IsEmpty()) return g_appDir;
  // The root is not empty here, so the last index is valid.
  const char last = root[root.GetLength() - 1];
  if (last != '\\' && last != '/') root += "\\";
  return root;
}

bool IsSafeFolderName(const char* alias) {
  if (!alias || !*alias) return false;
  const size_t length = std::strlen(alias);
  // Refusing a dot at either end rules out "." and "..". Windows drops closing dots and spaces, so
  // "cam." would end up in the folder of "cam".
  if (alias[0] == ' ' || alias[0] == '.' || alias[length - 1] == ' ' || alias[length - 1] == '.') return false;
  for (const char* c = alias; *c; ++c) {
    if (static_cast<unsigned char>(*c) < 0x20 || std::strchr("\\/:*?\"<>|", *c)) return false;
  }
  return true;
}

namespace {
bool DeviceFolder(const char* kind, const char* alias, bool trailing, CString& path) {
  // Emptied first, so every failure below leaves the path empty.
  path.Empty();
  const CString base = StorageRoot() + kind;
  if (!alias || !*alias) {
    if (!CreateFolderPath(base)) return false;
    path = base;
    return true;
  }
  if (!IsSafeFolderName(alias)) return false;
  CString folder = base + "\\" + alias;
  if (!CreateFolderPath(folder)) return false;
  if (trailing) folder += "\\";
  path = folder;
  return true;
}
}  // namespace

bool RecordFolderOf(const char* alias, CString& path) { return DeviceFolder("Record", alias, false, path); }

bool SnapFolderOf(const char* alias, CString& path) { return DeviceFolder("Snap", alias, true, path); }

double GetFreeSpaceMB(const char* path) {
  if (!path || !*path) return kUnknownFreeSpace;
  ULARGE_INTEGER available, total, free;
  if (!GetDiskFreeSpaceExA(path, &available, &total, &free)) return kUnknownFreeSpace;
  // Bytes are divided by 1024 * 1024, so 5242880 free bytes give 5.0.
  return static_cast<double>(free.QuadPart) / 1048576.0;
}

CString FileTimeStamp(const SYSTEMTIME& time) {
  CString text;
  text.Format("%04u%02u%02u_%02u%02u%02u", time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute,
              time.wSecond);
  return text;
}
