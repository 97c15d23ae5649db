#pragma once
#include <windows.h>

namespace tolvakit {

// A critical section with enter and leave, and a holder that leaves it on every way out.
class CCritSec {
 public:
  CCritSec() { InitializeCriticalSection(&section_); }
  ~CCritSec() { DeleteCriticalSection(&section_); }
  CCritSec(const CCritSec&) = delete;
  CCritSec& operator=(const CCritSec&) = delete;

  void Enter() { EnterCriticalSection(&section_); }
  void Leave() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

class CCritSecLock {
 public:
  explicit CCritSecLock(CCritSec& section) : section_(section) { section_.Enter(); }
  ~CCritSecLock() { section_.Leave(); }
  CCritSecLock(const CCritSecLock&) = delete;
  CCritSecLock& operator=(const CCritSecLock&) = delete;

 private:
  CCritSec& section_;
};

}  // namespace tolvakit
