/*
 * Builds the path for a new recording and makes the folders it goes into. The name is checked
 * first, then both folders are made, and last a file name is picked from the given time. No file
 * is created here, so a returned name is free just until something takes it.
 */
#include "RecordPaths.h"

#include <cstdio>

namespace camshared {
namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool EnsureFolder(const std::string& folder) {
  return CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// "M<time>.avi" in folder; "M<time>_2.avi" and so on when that name is taken, so a recording
// never overwrites another.
std::string UniqueRecordFile(const std::string& folder, const SYSTEMTIME& time) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "M%04u%02u%02u_%02u%02u%02u", time.wYear, time.wMonth, time.wDay, time.wHour,
                time.wMinute, time.wSecond);
  std::string path = folder + stamp + ".avi";
  // Tries _2 up to _999 until a name is free; the test after the loop turns a taken _999 into an
  // empty result.
  for (int n = 2; Exists(path) && n < 1000; ++n) path = folder + stamp + "_" + std::to_string(n) + ".avi";
  return Exists(path) ? std::string() : path;
}

}  // namespace

bool IsSafePathName(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  // Bytes are read as unsigned, so those from 0x80 up pass instead of counting as negative and
  // below 0x20.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
    for (char bad : std::string("\\/:*?\"<>|"))
      if (c == static_cast<unsigned char>(bad)) return false;
  }
  return true;
}

std::string MakeRecordPath(const std::string& root, const std::string& name, const SYSTEMTIME& time) {
  if (!IsSafePathName(name)) return std::string();
  std::string base = root;
  if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
  const std::string records = base + "Record";
  const std::string folder = records + "\\" + name + "\\";
  // CreateDirectoryA makes one level at a time, so Record has to exist before the folder inside
  // it. root itself is not made.
  if (!EnsureFolder(records) || !EnsureFolder(folder)) return std::string();
  return UniqueRecordFile(folder, time);
}

std::string NextRecordPathBeside(const std::string& path, const SYSTEMTIME& time) {
  return UniqueRecordFile(FolderOf(path), time);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace camshared
