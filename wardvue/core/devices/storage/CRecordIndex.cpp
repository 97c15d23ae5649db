/*
 * Keeps in memory which record folders exist and on which local days record files were written.
 * Load scans the disk on the calling thread and StartLoad on a worker; both take a number under
 * lock_ and end in ScanCounted. That scans into lists of its own without the lock, then swaps them
 * in only if no later load has begun. Days added during a load are noted separately as well, so
 * the swap does not lose them.
 */
#include "devices/storage/CRecordIndex.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "devices/storage/RecordFileDays.h"
#include "devices/list/ProcessSection.h"
#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"

CRecordIndex g_recordIndex;

namespace {

// Searches the whole list, since days_ is not kept sorted; new days go at the end.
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
  // Set before the wait, so that a running scan gives up at its next folder instead of using up
  // the bound.
  stopping_ = true;
  // A load still scanning past the bound keeps the lock it will take.
  if (!WaitLoaded(kStopMs)) {
    wvthread::ReportLateThread("record index load", kStopMs);
    return;
  }
  DeleteCriticalSection(&lock_);
}

// Lists the direct subfolders only, so files lying in root itself or deeper than one level below
// it do not reach the index.
void CRecordIndex::ScanFolders(const char* root, std::vector<std::string>& folders) {
  if (!root || !*root) return;
  const std::string base = WithSeparator(root);
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileExA((base + "*.*").c_str(), FindExInfoBasic, &entry,
                                 FindExSearchLimitToDirectories, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    // The directory limit passed to the search is only a hint to the file system, so plain files
    // can still turn up.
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
    // The four slots are reused in turn: the fifth span overwrites the first. A day pushed out and
    // met again is converted once more, and AddOnce keeps it from being listed twice.
    recent[next++ % 4] = span;
    AddOnce(days, LocalMidnight(span.day));
  } while (FindNextFileA(find, &entry));
  FindClose(find);
}

void CRecordIndex::Load(const char* recordFolder) {
  std::uint64_t load;
  {
    SectionGuard guard(&lock_);
    ++loading_;
    // The number is taken under the same lock as the count, so the load begun last holds the
    // highest one.
    load = ++newestLoad_;
  }
  ScanCounted(recordFolder ? recordFolder : "", load);
}

void CRecordIndex::ScanCounted(const std::string& recordFolder, std::uint64_t load) {
  std::vector<std::string> folders;
  std::vector<std::int64_t> days;
  ScanFolders(recordFolder.c_str(), folders);
  for (const std::string& folder : folders) {
    if (stopping_) break;
    ScanFiles(folder, days);
  }
  // Taken only after the scan, so other callers are not held up by disk access.
  SectionGuard guard(&lock_);
  // With loads 1 and 2 under way, the result of load 1 is dropped even when it finishes last. A
  // scan cut short by stopping_ is incomplete and is dropped too.
  const bool newest = load == newestLoad_ && !stopping_;
  if (newest) {
    for (std::int64_t day : addedWhileLoading_) AddOnce(days, day);
    folders_.swap(folders);
    days_.swap(days);
  }
  // The noted days stay until the last load has ended, because a newer one still running must
  // merge them.
  if (--loading_ == 0) addedWhileLoading_.clear();
}

void CRecordIndex::StartLoad(const char* recordFolder) {
  // Counted before the worker runs: a day added before it begins to scan is kept as well.
  std::uint64_t load;
  {
    SectionGuard guard(&lock_);
    ++loading_;
    load = ++newestLoad_;
  }
  std::string folder(recordFolder ? recordFolder : "");
  HANDLE loader = wvthread::StartThread("record index load", [this, folder, load] { ScanCounted(folder, load); });
  // No thread to be had: the caller waits for the scan rather than going without an index.
  if (!loader) {
    // Reuses the number already taken, so loading_ is counted down exactly once on either path.
    ScanCounted(folder, load);
    return;
  }
  loaders_.Keep(loader);
}

bool CRecordIndex::WaitLoaded(DWORD ms) { return loaders_.WaitAll(ms); }

void CRecordIndex::Add(std::int64_t day) {
  SectionGuard guard(&lock_);
  AddOnce(days_, day);
  // The running scan may have passed this day's folder already, so the day is noted for the merge
  // as well.
  if (loading_ > 0) AddOnce(addedWhileLoading_, day);
}

void CRecordIndex::Clear() {
  SectionGuard guard(&lock_);
  folders_.clear();
  days_.clear();
}

void CRecordIndex::Sort() {
  SectionGuard guard(&lock_);
  // The order lasts only until the next Add or finished load.
  std::sort(days_.begin(), days_.end());
}

// Takes the oldest day out of the index and deletes no file; 0 means that the index is empty.
std::int64_t CRecordIndex::PopOldest() {
  SectionGuard guard(&lock_);
  if (days_.empty()) return 0;
  // Sorted on each call, because Add appends days in any order.
  std::sort(days_.begin(), days_.end());
  const std::int64_t oldest = days_.front();
  days_.erase(days_.begin());
  return oldest;
}

// Returns a copy made under the lock, so the caller can walk it while a load replaces the list.
std::vector<std::int64_t> CRecordIndex::Days() const {
  SectionGuard guard(&lock_);
  return days_;
}

std::vector<std::string> CRecordIndex::Folders() const {
  SectionGuard guard(&lock_);
  return folders_;
}
