/*
 * Tells whether a path leads straight to what it names or through a link to something else.
 * ReachOf opens the path, and HandleIsAtPath asks the system for the final path of the open handle
 * and compares it with the path given. A caller that already has a file open can check that very
 * handle.
 */
#include "PathReach.h"

#include "text/WideText.h"

namespace replaydock {

namespace {

// "\\?\M:\MediaRecord\..." for a path on a drive; anything else is no drive path.
bool FinalDrivePath(HANDLE handle, std::wstring* path) {
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(handle, &final[0], DWORD(final.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return false;
    // On success the length leaves out the closing null, so it is below the buffer's size.
    if (length < final.size()) {
      final.resize(length);
      break;
    }
    final.resize(length);  // too small: length is the room it needs
  }
  static const wchar_t kLocalPrefix[] = L"\\\\?\\";
  // "\\?\M:\a" has its colon at index 5; a share's "\\?\UNC\..." has an N there and is refused.
  if (final.compare(0, 4, kLocalPrefix) != 0 || final.size() < 6 || final[5] != L':') return false;
  *path = final.substr(4);
  return true;
}

// A drive's root such as "M:\" is three characters long and keeps its separator.
void DropTrailingSeparator(std::wstring* path) {
  if (path->size() > 3 && path->back() == L'\\') path->pop_back();
}

}  // namespace

bool HandleIsAtPath(HANDLE handle, const std::string& path) {
  std::wstring named = wvtext::WideFromUtf8(path);
  std::wstring final;
  if (named.empty() || !FinalDrivePath(handle, &final)) return false;
  DropTrailingSeparator(&named);
  DropTrailingSeparator(&final);
  // The final path begins with a drive, so a relative path never matches.
  return CompareStringOrdinal(named.data(), int(named.size()), final.data(), int(final.size()),
                              TRUE) == CSTR_EQUAL;
}

PathReach ReachOf(const std::string& path) {
  const std::wstring wide = wvtext::WideFromUtf8(path);
  if (wide.empty()) return PathReach::kMissing;
  // Backup semantics open folders as well as files; the open follows every link.
  HANDLE opened = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return PathReach::kMissing;
  const bool direct = HandleIsAtPath(opened, path);
  CloseHandle(opened);
  return direct ? PathReach::kDirect : PathReach::kElsewhere;
}

}  // namespace replaydock
