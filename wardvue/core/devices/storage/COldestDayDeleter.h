#pragma once
// Loop recording's cleaner: a worker walks the record folder (all levels), collects the record
// files (".avi", ".asf") of the oldest local day before today and deletes them. Today's files
// are never taken. One walk at a time; further starts while it runs do nothing.
#include <windows.h>

#include <string>
#include <vector>

class COldestDayDeleter {
 public:
  COldestDayDeleter() = default;
  // Waits for a running walk to end.
  ~COldestDayDeleter();
  COldestDayDeleter(const COldestDayDeleter&) = delete;
  COldestDayDeleter& operator=(const COldestDayDeleter&) = delete;

  // Starts a walk of folder (ending in a separator) unless one runs; files are deleted only
  // when deleteSwitch is above 0. False when nothing was started.
  bool Start(const char* folder, int deleteSwitch);
  bool IsRunning() const;
  // Waits up to ms for the running walk to end; true when none runs afterwards.
  bool Wait(DWORD ms);

  // One walk on the calling thread: the oldest day's record files under folder (any depth),
  // today given as yyyymmdd; and their deletion. Exposed for the walk's own use and benchmarks.
  static std::vector<std::string> OldestDayFiles(const std::string& folder, int today);
  static int DeleteFiles(const std::vector<std::string>& files);

 private:
  static unsigned __stdcall ThreadMain(void* self);
  void Run();

  std::string folder_;
  int deleteSwitch_ = 0;
  volatile LONG running_ = 0;
  HANDLE thread_ = nullptr;
};
