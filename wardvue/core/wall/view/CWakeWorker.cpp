#include "wall/view/CWakeWorker.h"

bool CWakeWorker::Start() {
  if (!m_wake) m_wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!m_stop) m_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (m_wake && m_stop) m_thread = CreateThread(nullptr, 0, &CWakeWorker::Main, this, 0, nullptr);
  return m_thread != nullptr;
}

bool CWakeWorker::Wake() {
  if (m_stopped) return false;
  if (!m_thread && !Start()) return false;
  return SetEvent(m_wake) != FALSE;
}

void CWakeWorker::Stop() {
  m_stopped = true;
  if (m_thread) {
    SetEvent(m_stop);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
  }
  if (m_wake) CloseHandle(m_wake);
  if (m_stop) CloseHandle(m_stop);
  m_wake = m_stop = nullptr;
}

DWORD WINAPI CWakeWorker::Main(void* self) {
  CWakeWorker* worker = static_cast<CWakeWorker*>(self);
  const HANDLE waits[2] = {worker->m_stop, worker->m_wake};
  while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) worker->m_job();
  return 0;
}
