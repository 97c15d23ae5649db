#pragma once
#include <windows.h>

namespace camshared {

// The library's process-wide locks, found by name: every holder of the same name in this
// process locks the same lock. Only threads of this process take them, so they are in-process
// locks rather than kernel mutexes: under Wine every wait and release of a kernel mutex is a
// round trip to the Wine server, and these are taken for every picture of every camera. It also
// keeps two programs on one machine from serialising each other's drawing through a shared name.
constexpr char kDeviceListMutexName[] = "device_BPtrList";
constexpr char kPictureOutputMutexName[] = "device_CDDJpgVideo";

class NamedMutex {
 public:
  // The lock lives as long as the process; holders only refer to it.
  explicit NamedMutex(const char* name);
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // Re-entrant, as a kernel mutex is: a holder may take it again on the same thread.
  void Lock() { EnterCriticalSection(lock_); }
  void Unlock() { LeaveCriticalSection(lock_); }

 private:
  CRITICAL_SECTION* lock_;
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

}  // namespace camshared

// The B-series module names the shared parts as its own.
namespace bseries {
using namespace camshared;
}  // namespace bseries
