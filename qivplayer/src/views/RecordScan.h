#pragma once
// Finding record files under a record folder: "<folder>\<device>\<kind><yyyymmdd>_<hhmmss>.<ext>".
// The walk touches no window, so the record list runs it on a worker thread for a refresh and
// on the user-interface thread for a search.
#include <atomic>
#include <functional>
#include <string>

namespace record_scan {

struct FoundRecord {
  std::string device;     // the name of the folder that holds the file
  std::string name;       // the file's name
  std::string dateGroup;  // the name up to its first "_"
  std::string path;       // where the file was found
};

// The walk goes no deeper than this below the record folder.
constexpr int kDeepestLevel = 8;

// The record folder with its "Record" part: unchanged when it holds "Record", else with
// "\Record\" (or "Record\" after a trailing "\") appended.
std::string WithRecordSuffix(const std::string& folder);
// Trailing blanks cut, ".\Record\" for nothing, a trailing "\" added.
std::string NormalisedFolder(const std::string& folder);
// Ends in ".avi", ".asf", ".wav", ".rm" or ".rmvb" (case-sensitive).
bool HasRecordExtension(const std::string& name);
// What a refresh lists: a record extension and a "_" in the name.
bool AcceptedByRefresh(const std::string& name);

// What a search lists.
struct SearchFilter {
  std::string device;  // a part of the device name; empty matches every device
  std::string from;    // "yyyymmdd_hhmmss"
  std::string to;
};
bool AcceptedBySearch(const std::string& name, const std::string& device, const SearchFilter& filter);

// Walks folder and its sub-folders (not through reparse points, at most kDeepestLevel deep) in
// the file system's order; each file that accept takes goes to found. cancel, when given and
// set, ends the walk early.
void Walk(const std::string& folder,
          const std::function<bool(const std::string& name, const std::string& device)>& accept,
          const std::function<void(const FoundRecord&)>& found,
          const std::atomic<bool>* cancel = nullptr);

}  // namespace record_scan
