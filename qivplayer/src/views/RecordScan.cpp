/*
 * Collects files by a depth-first walk of a folder tree and decides by name which of them count.
 * Walk starts at level 0 with an empty device, and each sub-folder's own name becomes the device
 * of the files directly in it. The caller's accept filters and its found takes the results; both
 * run inside the walk, on the calling thread. No state is kept between calls.
 */
#include "views/RecordScan.h"

#include <windows.h>

#include <cstring>

#include "mfc/core/TextEdge.h"

namespace record_scan {

namespace {

bool EndsWith(const std::string& text, const char* tail) {
  const size_t length = std::strlen(tail);
  // The length test must come first: without it the unsigned subtraction would wrap for a name
  // shorter than the tail.
  return text.size() >= length && text.compare(text.size() - length, length, tail) == 0;
}

void WalkLevel(const std::string& folder, const std::string& device, int level,
               const std::function<bool(const std::string&, const std::string&)>& accept,
               const std::function<void(const FoundRecord&)>& found,
               const std::atomic<bool>* cancel) {
  const std::string path = NormalisedFolder(folder);
  WIN32_FIND_DATAW entry;
  HANDLE search = ::FindFirstFileW(AfxWide((path + "*.*").c_str()).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // Every level tests the flag itself, so a cancel noticed in a sub-folder ends the levels above
    // it too. Leaving by break, not return, still closes the search handle.
    if (cancel && cancel->load()) break;
    const std::string name = static_cast<const char*>(AfxUtf8(entry.cFileName));
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (name == "." || name == "..") continue;
      // A junction or link could lead back up the tree.
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
      if (level >= kDeepestLevel) continue;
      WalkLevel(path + name + "\\", name, level + 1, accept, found, cancel);
      continue;
    }
    if (!accept(name, device)) continue;
    // "A20240105_101500.avi" gets the group "A20240105"; a name without "_" would be its own
    // group.
    found(FoundRecord{device, name, name.substr(0, name.find('_')), path + name});
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
}

}  // namespace

std::string WithRecordSuffix(const std::string& folder) {
  if (folder.find("Record") != std::string::npos) return folder;
  if (!folder.empty() && folder.back() == '\\') return folder + "Record\\";
  return folder + "\\Record\\";
}

std::string NormalisedFolder(const std::string& folder) {
  std::string path = folder;
  while (!path.empty() && (path.back() == ' ' || path.back() == '\t' || path.back() == '\r' ||
                           path.back() == '\n')) {
    path.pop_back();
  }
  if (path.empty()) return ".\\Record\\";
  if (path.back() != '\\') path += '\\';
  return path;
}

bool HasRecordExtension(const std::string& name) {
  for (const char* extension : {".avi", ".asf", ".wav", ".rm", ".rmvb"}) {
    if (EndsWith(name, extension)) return true;
  }
  return false;
}

bool AcceptedByRefresh(const std::string& name) {
  return HasRecordExtension(name) && name.find('_') != std::string::npos;
}

bool AcceptedBySearch(const std::string& name, const std::string& device, const SearchFilter& filter) {
  // The first character is skipped and only as many characters as the bound has are compared, as
  // text: from "20240105_11" refuses "A20240105_101500.avi", because "20240105_10" sorts before
  // it.
  const std::string start = name.size() > 1 ? name.substr(1, filter.from.size()) : std::string();
  const std::string end = name.size() > 1 ? name.substr(1, filter.to.size()) : std::string();
  if (!(filter.from <= start && filter.to >= end)) return false;
  // An empty device box lists files of any type.
  if (!filter.device.empty() && !HasRecordExtension(name)) return false;
  if (name.find('_') == std::string::npos) return false;
  return device.find(filter.device) != std::string::npos;
}

void Walk(const std::string& folder,
          const std::function<bool(const std::string& name, const std::string& device)>& accept,
          const std::function<void(const FoundRecord&)>& found, const std::atomic<bool>* cancel) {
  WalkLevel(folder, std::string(), 0, accept, found, cancel);
}

}  // namespace record_scan
