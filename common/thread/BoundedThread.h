#pragma once
#include <windows.h>

#include <functional>

#include "thread/BoundedWait.h"

namespace wvthread {

// One thread of an owner, stopped the one way: the owner sets the thread's flag and wakes it
// (closes its socket, sets its event, cancels its I/O), then Stop waits for the thread's handle
// within a bound. When the bound passes, Stop reports the thread as late and says so: the owner
// then keeps alive whatever the thread uses instead of freeing it.
//
// Start, Stop and Abandon belong to the owner's thread.
class BoundedThread {
 public:
  explicit BoundedThread(const char* name) : name_(name) {}
  // Closes the handle without waiting: the owner has stopped the thread before.
  ~BoundedThread();
  BoundedThread(const BoundedThread&) = delete;
  BoundedThread& operator=(const BoundedThread&) = delete;

  // Starts the thread; false when it could not start (nothing ran) or when the thread of the
  // last start still runs.
  bool Start(std::function<void()> body);
  bool Start(LPTHREAD_START_ROUTINE main, void* param);

  // Waits up to milliseconds for the thread to end. True once it has ended (or none was
  // started): what it used may be freed. False when it still runs: it is reported as late and
  // its handle is kept, so Running and a later Stop still see it. Called on the thread itself it
  // cannot wait and returns false without a report.
  bool Stop(DWORD milliseconds, WaitKind kind = WaitKind::kPlain);

  // Lets a late thread go so that Start may run a new one: for owners whose threads each keep
  // their own state alive.
  void Abandon();

  bool Running() const;
  bool IsCurrent() const { return thread_ && GetCurrentThreadId() == id_; }
  const char* Name() const { return name_; }

 private:
  void Close();

  const char* name_;
  HANDLE thread_ = nullptr;
  DWORD id_ = 0;
};

}  // namespace wvthread
