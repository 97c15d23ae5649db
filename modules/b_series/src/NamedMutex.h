#pragma once
#include <windows.h>

namespace bseries {

// The library's process-wide locks are mutexes opened by name: every holder of the same name
// locks the same mutex. One handle per holder, closed with it.
constexpr char kDeviceListMutexName[] = "device_BPtrList";
constexpr char kPictureOutputMutexName[] = "device_CDDJpgVideo";

class NamedMutex {
 public:
  explicit NamedMutex(const char* name) : handle_(CreateMutexA(nullptr, FALSE, name)) {}
  ~NamedMutex() {
    if (handle_) CloseHandle(handle_);
  }
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // A mutex abandoned by a thread that ended while holding it is still ours to take.
  void Lock() {
    if (handle_) WaitForSingleObject(handle_, INFINITE);
  }
  void Unlock() {
    if (handle_) ReleaseMutex(handle_);
  }

 private:
  HANDLE handle_;
};

class NamedMutexHold {
 public:
  explicit NamedMutexHold(NamedMutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~NamedMutexHold() { mutex_.Unlock(); }
  NamedMutexHold(const NamedMutexHold&) = delete;
  NamedMutexHold& operator=(const NamedMutexHold&) = delete;

 private:
  NamedMutex& mutex_;
};

}  // namespace bseries
