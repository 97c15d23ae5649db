/*
 * Prepares the record folder on disk for server tests: empties it, builds paths below it and
 * writes files into it. It also supplies the host's account flags.
 */
#include "StoreFiles.h"

#include <windows.h>

#include "support/TempDir.h"

namespace replaydock_test {

const char kStoreRoot[] = "M:\\MediaRecord";

namespace {

void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    // Following "." or ".." would recurse without end or climb out of the folder.
    if (name == "." || name == "..") continue;
    const std::string path = folder + "\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // RemoveDirectoryA removes only empty folders, so the contents go first.
      RemoveTree(path);
      RemoveDirectoryA(path.c_str());
    } else {
      DeleteFileA(path.c_str());
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

void ClearStore() {
  RemoveTree(kStoreRoot);
  CreateDirectoryA(kStoreRoot, nullptr);
}

std::string StorePath(const std::string& relative) {
  return std::string(kStoreRoot) + "\\" + relative;
}

bool WriteStoreFile(const std::string& relative, const std::string& bytes) {
  const std::string path = StorePath(relative);
  // Starting at 3 skips the backslash of "M:\". For "cam\a.avi" this creates M:\MediaRecord and
  // then M:\MediaRecord\cam; the call simply fails for folders that already exist.
  for (size_t cut = path.find('\\', 3); cut != std::string::npos; cut = path.find('\\', cut + 1)) {
    CreateDirectoryA(path.substr(0, cut).c_str(), nullptr);
  }
  return testing_support::WriteFileBytes(path, bytes);
}

std::vector<std::string> AccountFlags(std::vector<std::string> more) {
  std::vector<std::string> flags = {"--auth", "viewer:watch-only"};
  flags.insert(flags.end(), more.begin(), more.end());
  return flags;
}

}  // namespace replaydock_test
