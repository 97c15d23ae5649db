#include "RtspClientThread.h"

#include "LogSink.h"
#include "MessagePump.h"
#include "thread/BoundedWait.h"
#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"

namespace tolvakit {

namespace {

// The module that holds this code, with one more reference: a thread that runs the module's
// code keeps it loaded until it has left (FreeLibraryAndExitThread).
HMODULE HoldThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&HoldThisModule), &module);
  return module;
}

}  // namespace

CRtspClientThread::CRtspClientThread() : startEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

CRtspClientThread::~CRtspClientThread() {
  if (!OnOwnThread()) {
    QuitAndWait();
    if (!WaitForExit(kStopWaitMs)) wvthread::ReportLateThread("camera", kStopWaitMs);
  }
  if (thread_) CloseHandle(thread_);
  if (startEvent_) CloseHandle(startEvent_);
}

int CRtspClientThread::Start() {
  if (m_running.load()) return -1;
  // The flag clears just before the thread returns; one that has not returned yet runs nothing
  // of ours any more.
  WaitForExit(kStopWaitMs);
  if (thread_) CloseHandle(thread_);
  thread_ = nullptr;
  m_running = 1;
  ResetEvent(startEvent_);
  {
    std::lock_guard<std::mutex> hold(endMutex_);
    endTaken_ = false;
  }
  DWORD id = 0;
  thread_ = wvthread::StartThread("camera", Main, this, &id);
  if (!thread_) {
    m_running = 0;
    return -1;
  }
  threadId_ = id;
  // The thread says so once its window exists, or ends without one.
  const HANDLE waits[2] = {startEvent_, thread_};
  WaitForMultipleObjects(2, waits, FALSE, kStartWaitMs);
  return 0;
}

int CRtspClientThread::Quit() {
  if (!m_running.load()) return 0;
  HWND window = m_rtspMsgWnd.Handle();
  if (!window || !PostMessageW(window, kMsgQuit, 0, 0)) {
    TK_LOG(kLogFailure, "Fail PostMessage to m_rtspMsgWnd");
    return -1;
  }
  return 0;
}

bool CRtspClientThread::QuitAndWait(DWORD milliseconds) {
  Quit();
  return !m_running.load() || WaitWhileFlag(m_running, nullptr, milliseconds);
}

bool CRtspClientThread::Stop(DWORD milliseconds) {
  Quit();
  if (!thread_ || OnOwnThread()) return !m_running.load();
  if (wvthread::WaitServingSentMessages(thread_, milliseconds) != WAIT_OBJECT_0) {
    wvthread::ReportLateThread("camera", milliseconds);
    return false;
  }
  threadId_ = 0;
  return true;
}

bool CRtspClientThread::WaitForExit(DWORD milliseconds) {
  // The flag clears just before the thread returns; its handle says when it has.
  if (!thread_ || OnOwnThread()) return true;
  if (WaitForSingleObject(thread_, milliseconds) != WAIT_OBJECT_0) return false;
  threadId_ = 0;
  return true;
}

void CRtspClientThread::SetEndHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> hold(endMutex_);
  endHook_ = std::move(hook);
}

bool CRtspClientThread::HandOverEnd(std::function<void()> end) {
  std::lock_guard<std::mutex> hold(endMutex_);
  if (endTaken_) return false;
  endHook_ = std::move(end);
  return true;
}

int CRtspClientThread::SetParams(const RtspConnectParams& params) {
  if (m_running.load()) return -1;
  m_rtspMsgWnd.SetParams(params);
  return 0;
}

DWORD WINAPI CRtspClientThread::Main(void* self) {
  HMODULE module = HoldThisModule();
  static_cast<CRtspClientThread*>(self)->Run();
  // The object may be gone now (its owner freed itself in the end hook).
  if (module) FreeLibraryAndExitThread(module, 0);
  return 0;
}

void CRtspClientThread::Run() {
  threadId_ = GetCurrentThreadId();
  m_rtspMsgWnd.SetStatusSink(statusSink_);
  bool created = false;
  if (!m_rtspMsgWnd.Handle()) {
    created = m_rtspMsgWnd.Create();
    if (!created) TK_LOG(kLogFailure, "Fail CreateEx CRtspMsgWnd");
  }
  SetEvent(startEvent_);
  if (created) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  m_rtspMsgWnd.Destroy();
  // The thread id stays until another thread has seen the thread end, so a destructor run by
  // the end hook knows it runs on the thread it would otherwise wait for.
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> hold(endMutex_);
    hook = endHook_;
    endTaken_ = true;
  }
  m_running = 0;
  if (hook) hook();
}

}  // namespace tolvakit
