#include "devices/storage/COldestDayDeleter.h"

#include <cstring>

#include "devices/storage/RecordFileDays.h"

namespace {

struct OldestDay {
  const std::atomic<bool>* stop = nullptr;
  ULONGLONG todayStart = 0;  // UTC file time of today's local midnight
  LocalDaySpan day;          // the oldest day met so far (none before the first file)
  std::vector<std::string> files;
};

void Consider(const std::string& folder, const char* name, const FILETIME& written, OldestDay& oldest) {
  const ULONGLONG time = FileTimeValue(written);
  if (time >= oldest.todayStart) return;  // today's (or a later) file stays
  if (oldest.day.day && time >= oldest.day.end) return;
  if (!oldest.day.Holds(time)) {
    const LocalDaySpan span = LocalDaySpanOf(written);
    if (!span.day) return;
    oldest.files.clear();
    oldest.day = span;
  }
  oldest.files.push_back(folder + name);
}

void Walk(const std::string& folder, OldestDay& oldest) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileExA((folder + "*.*").c_str(), FindExInfoBasic, &entry,
                                 FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (oldest.stop && oldest.stop->load()) break;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (std::strcmp(entry.cFileName, ".") && std::strcmp(entry.cFileName, ".."))
        Walk(folder + entry.cFileName + "\\", oldest);
    } else if (IsRecordFileName(entry.cFileName)) {
      Consider(folder, entry.cFileName, entry.ftLastWriteTime, oldest);
    }
  } while (FindNextFileA(find, &entry));
  FindClose(find);
}

}  // namespace

COldestDayDeleter::~COldestDayDeleter() { Stop(); }

void COldestDayDeleter::RequestStop() { stop_ = true; }

bool COldestDayDeleter::Stop(DWORD ms) {
  RequestStop();
  return thread_.Stop(ms);
}

std::vector<std::string> COldestDayDeleter::OldestDayFiles(const std::string& folder, int today,
                                                          const std::atomic<bool>* stop) {
  OldestDay oldest;
  oldest.stop = stop;
  oldest.todayStart = LocalMidnightUtc(today);
  std::string root = folder;
  if (root.empty()) return {};
  if (root.back() != '\\' && root.back() != '/') root += '\\';
  Walk(root, oldest);
  return oldest.files;
}

int COldestDayDeleter::DeleteFiles(const std::vector<std::string>& files) {
  int deleted = 0;
  for (const std::string& path : files) {
    // A file that cannot be deleted (open by a player, read-only) is left; the rest go on.
    if (IsRecordFileName(path.c_str()) && DeleteFileA(path.c_str())) ++deleted;
  }
  return deleted;
}

bool COldestDayDeleter::Start(const char* folder, int deleteSwitch) {
  if (!folder || stop_ || InterlockedCompareExchange(&running_, 1, 0) != 0) return false;
  // The previous walk has said it is done; its thread is about to end.
  if (!thread_.Stop(kStopMs)) {
    InterlockedExchange(&running_, 0);
    return false;
  }
  folder_ = folder;
  deleteSwitch_ = deleteSwitch;
  if (!thread_.Start(&ThreadMain, this)) {
    InterlockedExchange(&running_, 0);
    return false;
  }
  return true;
}

bool COldestDayDeleter::IsRunning() const {
  return InterlockedCompareExchange(const_cast<volatile LONG*>(&running_), 0, 0) != 0;
}

bool COldestDayDeleter::Wait(DWORD ms) {
  const DWORD start = GetTickCount();
  while (IsRunning()) {
    if (GetTickCount() - start >= ms) return false;
    Sleep(10);
  }
  return true;
}

DWORD WINAPI COldestDayDeleter::ThreadMain(void* self) {
  static_cast<COldestDayDeleter*>(self)->Run();
  return 0;
}

void COldestDayDeleter::Run() {
  const std::vector<std::string> files = OldestDayFiles(folder_, LocalToday(), &stop_);
  // A walk cut short deletes nothing: what it found may not be the oldest day.
  if (deleteSwitch_ > 0 && !stop_) DeleteFiles(files);
  InterlockedExchange(&running_, 0);
}
