#pragma once
// A first-in, first-out list of pointers guarded by the named mutex "device_Wardvue", which
// every instance in the process shares. It never frees the elements.
#include <windows.h>

#include <deque>

class CLockedPtrQueue {
 public:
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
  std::deque<void*> m_elements;  // head at the front
};
