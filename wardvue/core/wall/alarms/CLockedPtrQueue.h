#pragma once
// A first-in, first-out list of pointers guarded by the named mutex "device_Wardvue", which
// every instance in the process shares. It never frees the elements.
//
// The name is seen by every process of the session, so a process that stops while holding the
// mutex would stall the queues of all others. The list itself is guarded by a lock of its own;
// the named mutex is waited for a bounded time only, and once a wait has run out it is no longer
// waited for in this process, so the queues go on at full speed.
#include <windows.h>

#include <deque>
#include <mutex>

class CLockedPtrQueue {
 public:
  static constexpr DWORD kSharedWaitMs = 10000;

  CLockedPtrQueue();
  ~CLockedPtrQueue();
  CLockedPtrQueue(const CLockedPtrQueue&) = delete;
  CLockedPtrQueue& operator=(const CLockedPtrQueue&) = delete;

  bool IsEmpty();
  void PushHead(void* element);
  // The oldest element, left in the queue; null when empty.
  void* PeekTail();
  void RemoveTail();
  size_t Count();

 private:
  class Hold;
  HANDLE m_mutex;
  std::mutex m_listLock;
  std::deque<void*> m_elements;  // head at the front
};
