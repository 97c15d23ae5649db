#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "seams/Seams.h"

namespace seams {

namespace {

constexpr char kStartFail[] = "WARDVUE_SEAM_THREAD_START_FAIL";

// Every module of the process links its own copy of this file, so the count lives in the shared
// environment and one lock of the process, named after it, orders the modules' starts.
class SeamLock {
 public:
  SeamLock() {
    char name[64];
    std::snprintf(name, sizeof name, "Local\\WardvueThreadSeam.%lu", GetCurrentProcessId());
    mutex_ = CreateMutexA(nullptr, FALSE, name);
    if (mutex_) WaitForSingleObject(mutex_, INFINITE);
  }
  ~SeamLock() {
    if (!mutex_) return;
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
  SeamLock(const SeamLock&) = delete;
  SeamLock& operator=(const SeamLock&) = delete;

 private:
  HANDLE mutex_ = nullptr;
};

}  // namespace

bool ThreadStartRefused(const char* name) {
  if (Setting(kStartFail).empty()) return false;
  SeamLock hold;
  const std::string setting = Setting(kStartFail);
  const size_t colon = setting.rfind(':');
  const std::string only = colon == std::string::npos ? std::string() : setting.substr(0, colon);
  const std::string count = colon == std::string::npos ? setting : setting.substr(colon + 1);
  char* end = nullptr;
  const unsigned long left = std::strtoul(count.c_str(), &end, 10);
  if (count.empty() || *end != '\0' || left < 1) return false;
  if (!only.empty() && only != (name ? name : "")) return false;
  if (left == 1) {
    SetEnvironmentVariableA(kStartFail, nullptr);
    return true;
  }
  const std::string rest = (only.empty() ? std::string() : only + ":") + std::to_string(left - 1);
  SetEnvironmentVariableA(kStartFail, rest.c_str());
  return false;
}

std::string ThreadLogPath() { return Setting("WARDVUE_SEAM_THREAD_LOG"); }

}  // namespace seams
