#pragma once
// Loop recording's cleaner: a worker walks the record folder (all levels), collects the record
// files (".avi", ".asf") of the oldest local day before today and deletes them. Today's files
// are never taken. One walk at a time; further starts while it runs do nothing.
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "thread/BoundedThread.h"

class COldestDayDeleter {
 public:
  static constexpr DWORD kStopMs = 5000;

  COldestDayDeleter() = default;
  // Stops a running walk (bounded); one that does not end keeps the deleter (its owner too).
  ~COldestDayDeleter();
  COldestDayDeleter(const COldestDayDeleter&) = delete;
  COldestDayDeleter& operator=(const COldestDayDeleter&) = delete;

  // Starts a walk of folder (ending in a separator) unless one runs; files are deleted only
  // when deleteSwitch is above 0. False when nothing was started.
  bool Start(const char* folder, int deleteSwitch);
  bool IsRunning() const;
  // Waits up to ms for the running walk to end; true when none runs afterwards.
  bool Wait(DWORD ms);
  // Has a running walk give up at its next file or folder, without waiting; later starts fail.
  void RequestStop();
  // Stops as RequestStop does and waits up to ms for the walk's thread; false when it still
  // runs (reported).
  bool Stop(DWORD ms = kStopMs);

  // One walk on the calling thread: the oldest day's record files under folder (any depth),
  // today given as yyyymmdd; and their deletion. Exposed for the walk's own use and benchmarks.
  // stop, when given, ends the walk early (with what it found so far).
  static std::vector<std::string> OldestDayFiles(const std::string& folder, int today,
                                                 const std::atomic<bool>* stop = nullptr);
  static int DeleteFiles(const std::vector<std::string>& files);

 private:
  static DWORD WINAPI ThreadMain(void* self);
  void Run();

  std::string folder_;
  int deleteSwitch_ = 0;
  volatile LONG running_ = 0;
  std::atomic<bool> stop_{false};
  wvthread::BoundedThread thread_{"oldest day deleter"};
};
