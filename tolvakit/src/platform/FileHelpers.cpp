/*
 * Creates folders and writes whole files from UTF-8 paths, which become UTF-16 before any system
 * call. Success is judged by the state reached, not just by the result of the creating call.
 */
#include "FileHelpers.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <string>

#include "WidePath.h"

namespace tolvakit {

namespace {

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set and would pass the folder test, so it is ruled out
  // first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int CreateWideFolder(const std::wstring& path) {
  if (path.empty()) return 0;
  const int result = SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
  // "Already exists" may also mean a plain file of that name, hence the IsFolder check.
  return result == ERROR_SUCCESS || result == ERROR_ALREADY_EXISTS || result == ERROR_FILE_EXISTS ? IsFolder(path)
                                                                                                    : 0;
}

// SHCreateDirectoryEx wants a full path.
std::wstring FullPath(const std::wstring& path) {
  wchar_t full[MAX_PATH * 4];
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, nullptr);
  // A result at or above the buffer size is the room needed, not a length; the path is then used
  // as given.
  return length > 0 && length < MAX_PATH * 4 ? std::wstring(full, length) : path;
}

}  // namespace

int CreateFolder(const char* path) { return CreateWideFolder(FullPath(WidePath(path))); }

int CreateFolderOf(const char* filePath) {
  if (!filePath) return 0;
  std::string folder(filePath, std::min<size_t>(259, std::char_traits<char>::length(filePath)));
  const size_t slash = folder.find_last_of("\\/");
  if (slash == std::string::npos) return 0;
  // "C:\rec\a.avi" leaves "C:\rec"; a name without a separator has already returned 0.
  folder.resize(slash);
  const std::wstring wide = FullPath(WidePath(folder.c_str()));
  if (!IsFolder(wide)) CreateWideFolder(wide);
  return IsFolder(wide) ? 1 : 0;
}

int WriteWholeFile(const char* path, const void* bytes, size_t length) {
  const std::wstring wide = WidePath(path);
  if (wide.empty() || (length > 0 && !bytes)) return -1;
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  const char* next = static_cast<const char*>(bytes);
  size_t left = length;
  bool complete = true;
  while (left > 0) {
    // WriteFile takes a 32-bit count, so longer data goes out in pieces of at most 1 GiB.
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(left, 1u << 30));
    DWORD written = 0;
    // A write of zero bytes counts as failure, otherwise the loop would never end.
    if (!WriteFile(file, next, piece, &written, nullptr) || written == 0) {
      complete = false;
      break;
    }
    next += written;
    left -= written;
  }
  if (!CloseHandle(file)) complete = false;
  return complete ? 0 : -1;
}

}  // namespace tolvakit
