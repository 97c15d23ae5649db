#pragma once
#include <windows.h>

namespace bseries {

// A lock its holder may take again, for std::lock_guard. Not std::recursive_mutex: with this
// toolchain's thread library, one that ever made a thread wait keeps a system event for good
// after it is destroyed, and links are made and destroyed at every start.
class RecursiveLock {
 public:
  RecursiveLock() { InitializeCriticalSection(&section_); }
  ~RecursiveLock() { DeleteCriticalSection(&section_); }
  RecursiveLock(const RecursiveLock&) = delete;
  RecursiveLock& operator=(const RecursiveLock&) = delete;

  void lock() { EnterCriticalSection(&section_); }
  void unlock() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

}  // namespace bseries
