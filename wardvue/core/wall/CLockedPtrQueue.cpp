/*
 * A deque whose operations each run under a named mutex held for one scope.
 */
#include "wall/CLockedPtrQueue.h"

class CLockedPtrQueue::Hold {
 public:
  explicit Hold(HANDLE mutex) : m_mutex(mutex) { WaitForSingleObject(m_mutex, INFINITE); }
  ~Hold() { ReleaseMutex(m_mutex); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  HANDLE m_mutex;
};

// Opening an existing name yields the same mutex, so separate queues also block one another.
CLockedPtrQueue::CLockedPtrQueue() : m_mutex(CreateMutexA(nullptr, FALSE, "device_Wardvue")) {}

CLockedPtrQueue::~CLockedPtrQueue() {
  if (m_mutex) CloseHandle(m_mutex);
}

bool CLockedPtrQueue::IsEmpty() {
  Hold hold(m_mutex);
  return m_elements.empty();
}

void CLockedPtrQueue::PushHead(void* element) {
  Hold hold(m_mutex);
  m_elements.push_front(element);
}

// The lock ends on return, so another consumer could remove this element before the caller's
// RemoveTail.
void* CLockedPtrQueue::PeekTail() {
  Hold hold(m_mutex);
  return m_elements.empty() ? nullptr : m_elements.back();
}

void CLockedPtrQueue::RemoveTail() {
  Hold hold(m_mutex);
  if (!m_elements.empty()) m_elements.pop_back();
}

size_t CLockedPtrQueue::Count() {
  Hold hold(m_mutex);
  return m_elements.size();
}
