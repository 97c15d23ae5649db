#include "wall/alarms/CLockedPtrQueue.h"

#include <atomic>

namespace {
// Set once a wait for the shared mutex ran out: another process holds it for good.
std::atomic<bool> g_sharedMutexStuck{false};
}  // namespace

// The shared mutex first, then the list's own lock; released the other way round.
class CLockedPtrQueue::Hold {
 public:
  Hold(HANDLE mutex, std::mutex& listLock) : m_mutex(mutex), m_list(listLock) {
    if (m_mutex && !g_sharedMutexStuck.load()) {
      const DWORD waited = WaitForSingleObject(m_mutex, kSharedWaitMs);
      // An abandoned mutex is ours all the same.
      m_owned = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
      if (waited == WAIT_TIMEOUT) g_sharedMutexStuck.store(true);
    }
    m_list.lock();
  }
  ~Hold() {
    m_list.unlock();
    if (m_owned) ReleaseMutex(m_mutex);
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  HANDLE m_mutex;
  std::mutex& m_list;
  bool m_owned = false;
};

CLockedPtrQueue::CLockedPtrQueue() : m_mutex(CreateMutexA(nullptr, FALSE, "device_Wardvue")) {}

CLockedPtrQueue::~CLockedPtrQueue() {
  if (m_mutex) CloseHandle(m_mutex);
}

bool CLockedPtrQueue::IsEmpty() {
  Hold hold(m_mutex, m_listLock);
  return m_elements.empty();
}

void CLockedPtrQueue::PushHead(void* element) {
  Hold hold(m_mutex, m_listLock);
  m_elements.push_front(element);
}

void* CLockedPtrQueue::PeekTail() {
  Hold hold(m_mutex, m_listLock);
  return m_elements.empty() ? nullptr : m_elements.back();
}

void CLockedPtrQueue::RemoveTail() {
  Hold hold(m_mutex, m_listLock);
  if (!m_elements.empty()) m_elements.pop_back();
}

size_t CLockedPtrQueue::Count() {
  Hold hold(m_mutex, m_listLock);
  return m_elements.size();
}
