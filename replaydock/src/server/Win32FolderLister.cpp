/*
 * Turns a Win32 folder search into FolderItem entries, and answers whether a path is reached
 * without a link by asking ReachOf. A folder that cannot be searched gives an empty list, the same
 * as one with no entries.
 */
#include "Win32FolderLister.h"

#include <windows.h>

#include "PathReach.h"

namespace replaydock {

namespace {

RecordTime LocalTime(const FILETIME& utc) {
  FILETIME local;
  SYSTEMTIME time{};
  // A time that cannot be converted becomes all zeros, and the entry is still listed.
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time)) return {};
  return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

}  // namespace

std::vector<FolderItem> Win32FolderLister::List(const std::string& folder) {
  std::vector<FolderItem> items;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*.*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return items;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    FolderItem item;
    item.name = name;
    item.folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    item.reparsePoint = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // The size comes in two 32-bit halves; widening the high one before the shift keeps it: high
    // 1, low 0 is 4 GiB.
    item.size = (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    item.created = LocalTime(found.ftCreationTime);
    item.written = LocalTime(found.ftLastWriteTime);
    items.push_back(std::move(item));
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return items;
}

bool Win32FolderLister::ReachedDirectly(const std::string& path) {
  return ReachOf(path) == PathReach::kDirect;
}

}  // namespace replaydock
