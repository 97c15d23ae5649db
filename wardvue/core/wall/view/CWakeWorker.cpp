#include "wall/view/CWakeWorker.h"

CWakeWorker::~CWakeWorker() {
  // A job still running uses the events and the job: they stay (the owner keeps itself too).
  if (!Stop()) return;
  if (m_wake) CloseHandle(m_wake);
  if (m_stop) CloseHandle(m_stop);
}

bool CWakeWorker::Start() {
  if (!m_wake) m_wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!m_stop) m_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  return m_wake && m_stop && m_thread.Start(&CWakeWorker::Main, this);
}

bool CWakeWorker::Wake() {
  if (m_stopped) return false;
  if (!m_thread.Running() && !Start()) return false;
  return SetEvent(m_wake) != FALSE;
}

void CWakeWorker::RequestStop() {
  m_stopped = true;
  if (m_stop) SetEvent(m_stop);
}

bool CWakeWorker::Stop(DWORD ms) {
  RequestStop();
  // A job may send to a window of the owner's thread: that is answered while waiting.
  return m_thread.Stop(ms, wvthread::WaitKind::kServingSentMessages);
}

DWORD WINAPI CWakeWorker::Main(void* self) {
  CWakeWorker* worker = static_cast<CWakeWorker*>(self);
  const HANDLE waits[2] = {worker->m_stop, worker->m_wake};
  while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) worker->m_job();
  return 0;
}
