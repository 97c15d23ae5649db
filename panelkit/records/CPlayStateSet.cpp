/*
 * Keeps the channel table behind one critical section, so two threads asking at once get different
 * numbers.
 */
#include "panelkit/records/CPlayStateSet.h"

CPlayStateSet::CPlayStateSet() {
  InitializeCriticalSection(&m_lock);
  for (std::int16_t& state : m_state) state = -1;
}

CPlayStateSet::~CPlayStateSet() { DeleteCriticalSection(&m_lock); }

short CPlayStateSet::AutoAllocRealChnNo() {
  short channel = -1;
  EnterCriticalSection(&m_lock);
  for (short i = 0; i < kChannelCount; ++i) {
    if (m_state[i] == -1) {
      m_state[i] = 1;
      channel = i;
      break;
    }
  }
  LeaveCriticalSection(&m_lock);
  return channel;
}

// The range test comes first, so releasing a channel again after it became -1 returns without
// touching the table.
void CPlayStateSet::ReleaseRealChnNo(short& channel) {
  if (channel < 0 || channel >= kChannelCount) return;
  EnterCriticalSection(&m_lock);
  m_state[channel] = -1;
  LeaveCriticalSection(&m_lock);
  channel = -1;
}
