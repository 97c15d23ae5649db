#pragma once
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Replaycall.h"

// What Replaycall's callbacks gave, with waits for it.
class CallbackLog {
 public:
  static int __stdcall OnList(uint32_t login, const void* entries, uint32_t length, void* user);
  static int __stdcall OnState(uint32_t handle, int state, void* user);
  static int __stdcall OnDownload(uint32_t handle, const void* data, uint32_t length, void* user);

  // Waits until the test holds; false after milliseconds.
  template <class Test>
  bool WaitFor(Test test, long milliseconds) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::milliseconds(milliseconds), [&] { return test(); });
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> lists;  // one entry per call, the bytes given
  std::vector<int> states;
  DWORD stateTick = 0;
  std::string downloaded;
  bool downloadEnded = false;
  size_t statesAtDownloadEnd = 0;  // states that came before the end of the download
  DWORD downloadThread = 0;
};

// Replaycall_Init for one test, Replaycall_Cleanup after it.
class LibraryScope {
 public:
  LibraryScope() { Replaycall_Init(); }
  ~LibraryScope() { Replaycall_Cleanup(); }
};

// The read time-out of the streams and logins opened while it lives, through its seam.
class ReadTimeout {
 public:
  explicit ReadTimeout(const char* milliseconds) {
    SetEnvironmentVariableA("WARDVUE_SEAM_REPLAYCALL_READ_TIMEOUT_MS", milliseconds);
  }
  ~ReadTimeout() { SetEnvironmentVariableA("WARDVUE_SEAM_REPLAYCALL_READ_TIMEOUT_MS", nullptr); }
  ReadTimeout(const ReadTimeout&) = delete;
  ReadTimeout& operator=(const ReadTimeout&) = delete;
};

// Replaycall's call journal, one call a line.
std::string Journal();
