#include "devices/storage/CRecordIndex.h"

#include <algorithm>
#include <iterator>
#include <system_error>
#include <cstring>

#include "devices/storage/RecordFileDays.h"
#include "devices/list/ProcessSection.h"

CRecordIndex g_recordIndex;

namespace {

void AddOnce(std::vector<std::int64_t>& days, std::int64_t day) {
  if (std::find(days.begin(), days.end(), day) == days.end()) days.push_back(day);
}

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

}  // namespace

CRecordIndex::CRecordIndex() { InitializeCriticalSection(&lock_); }

CRecordIndex::~CRecordIndex() {
  WaitLoaded();
  DeleteCriticalSection(&lock_);
}

void CRecordIndex::ScanFolders(const char* root, std::vector<std::string>& folders) {
  if (!root || !*root) return;
  const std::string base = WithSeparator(root);
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileExA((base + "*.*").c_str(), FindExInfoBasic, &entry,
                                 FindExSearchLimitToDirectories, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (!std::strcmp(entry.cFileName, ".") || !std::strcmp(entry.cFileName, "..")) continue;
    folders.push_back(base + entry.cFileName);
  } while (FindNextFileA(find, &entry));
  FindClose(find);
}

void CRecordIndex::ScanFiles(const std::string& folder, std::vector<std::int64_t>& days) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileExA((WithSeparator(folder) + "*.*").c_str(), FindExInfoBasic, &entry,
                                 FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return;
  // Neighbouring files mostly share a few days: a time is converted only when none of the last
  // days met holds it.
  LocalDaySpan recent[4];
  size_t next = 0;
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (!IsRecordFileName(entry.cFileName)) continue;
    const ULONGLONG time = FileTimeValue(entry.ftLastWriteTime);
    if (std::any_of(std::begin(recent), std::end(recent), [&](const LocalDaySpan& s) { return s.Holds(time); }))
      continue;
    const LocalDaySpan span = LocalDaySpanOf(entry.ftLastWriteTime);
    if (!span.day) continue;
    recent[next++ % 4] = span;
    AddOnce(days, LocalMidnight(span.day));
  } while (FindNextFileA(find, &entry));
  FindClose(find);
}

void CRecordIndex::Load(const char* recordFolder) {
  {
    SectionGuard guard(&lock_);
    ++loading_;
  }
  ScanCounted(recordFolder);
}

void CRecordIndex::ScanCounted(const char* recordFolder) {
  std::vector<std::string> folders;
  std::vector<std::int64_t> days;
  ScanFolders(recordFolder, folders);
  for (const std::string& folder : folders) ScanFiles(folder, days);
  SectionGuard guard(&lock_);
  for (std::int64_t day : addedWhileLoading_) AddOnce(days, day);
  if (--loading_ == 0) addedWhileLoading_.clear();
  folders_.swap(folders);
  days_.swap(days);
}

void CRecordIndex::StartLoad(const char* recordFolder) {
  WaitLoaded();
  // Counted before the worker runs: a day added before it begins to scan is kept as well.
  {
    SectionGuard guard(&lock_);
    ++loading_;
  }
  std::string folder(recordFolder ? recordFolder : "");
  try {
    loader_ = std::thread([this, folder] { ScanCounted(folder.c_str()); });
  } catch (const std::system_error&) {
    // No thread to be had: the caller waits for the scan rather than going without an index.
    ScanCounted(folder.c_str());
  }
}

void CRecordIndex::WaitLoaded() {
  if (loader_.joinable()) loader_.join();
}

void CRecordIndex::Add(std::int64_t day) {
  SectionGuard guard(&lock_);
  AddOnce(days_, day);
  if (loading_ > 0) AddOnce(addedWhileLoading_, day);
}

void CRecordIndex::Clear() {
  SectionGuard guard(&lock_);
  folders_.clear();
  days_.clear();
}

void CRecordIndex::Sort() {
  SectionGuard guard(&lock_);
  std::sort(days_.begin(), days_.end());
}

std::int64_t CRecordIndex::PopOldest() {
  SectionGuard guard(&lock_);
  if (days_.empty()) return 0;
  std::sort(days_.begin(), days_.end());
  const std::int64_t oldest = days_.front();
  days_.erase(days_.begin());
  return oldest;
}

std::vector<std::int64_t> CRecordIndex::Days() const {
  SectionGuard guard(&lock_);
  return days_;
}

std::vector<std::string> CRecordIndex::Folders() const {
  SectionGuard guard(&lock_);
  return folders_;
}
