/*
 * Turns a folder tree on disk into the fixed-size entries that the protocol sends. Both listings
 * go through ReadFolder, which reads one level and sorts it; records take a second pass inside
 * each matching device folder. No state is kept between calls, so a caller sees the disk as it is
 * at that moment.
 */
#include "RecordFolder.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "text/WideText.h"

namespace replaydock_test {

namespace {

// The UTF-8 name serves for sorting, comparing and copying, while data keeps the size and times.
struct FolderEntry {
  std::string name;  // UTF-8
  WIN32_FIND_DATAW data;
};

// The folders (or the files) right inside folder, in name order.
std::vector<FolderEntry> ReadFolder(const std::string& folder, bool folders) {
  std::vector<FolderEntry> found;
  WIN32_FIND_DATAW data;
  const HANDLE search = FindFirstFileW(wvtext::WideFromUtf8(folder + "\\*").c_str(), &data);
  // A folder that is missing or can't be read counts as empty, not as an error.
  if (search == INVALID_HANDLE_VALUE) return found;
  do {
    const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::string name = wvtext::Utf8FromWide(data.cFileName);
    if (isFolder != folders || name.empty() || name == "." || name == "..") continue;
    found.push_back({name, data});
  } while (FindNextFileW(search, &data));
  FindClose(search);
  // Names compare by byte, so "B" comes before "a".
  std::sort(found.begin(), found.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return found;
}

// File times are kept in UTC, so they are shifted to the local zone before being split into
// fields.
RecordTime LocalTime(const FILETIME& when) {
  FILETIME local;
  SYSTEMTIME time{};
  FileTimeToLocalFileTime(&when, &local);
  FileTimeToSystemTime(&local, &time);
  return RecordTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

}  // namespace

int ListFolderDevices(const std::string& folder, PlaybackDeviceEntry* entries, int room) {
  int listed = 0;
  for (const FolderEntry& device : ReadFolder(folder, true)) {
    if (listed == room) break;
    // The >= keeps one byte for the NUL, which the zeroed entry supplies. A skipped name uses up
    // no room.
    if (device.name.size() >= sizeof entries->name) continue;
    PlaybackDeviceEntry& entry = entries[listed++];
    entry = PlaybackDeviceEntry{};
    std::memcpy(entry.name, device.name.data(), device.name.size());
  }
  return listed;
}

int ListFolderRecords(const std::string& folder, const std::string& device, RecordFileEntry* entries, int room) {
  int listed = 0;
  // Only a device folder that is there is read: the name comes from a remote client.
  for (const FolderEntry& deviceFolder : ReadFolder(folder, true)) {
    // The client's name is only compared, never joined to a path, so "..\x" matches nothing. Case
    // matters.
    if (!device.empty() && deviceFolder.name != device) continue;
    const std::string deviceFolderPath = folder + "\\" + deviceFolder.name;
    for (const FolderEntry& file : ReadFolder(deviceFolderPath, false)) {
      if (listed == room) return listed;
      const std::string path = deviceFolderPath + "\\" + file.name;
      if (path.size() >= sizeof entries->path) continue;
      RecordFileEntry& entry = entries[listed++];
      entry = RecordFileEntry{};
      entry.recordType = PB_RECORD_NORMAL;
      entry.size = file.data.nFileSizeLow;
      entry.created = LocalTime(file.data.ftCreationTime);
      entry.written = LocalTime(file.data.ftLastWriteTime);
      std::memcpy(entry.path, path.data(), path.size());
    }
  }
  return listed;
}

}  // namespace replaydock_test
