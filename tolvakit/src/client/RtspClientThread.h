#pragma once
// The thread of one camera: it makes the camera's RTSP window, runs its message loop, and
// destroys the window when asked to quit. Everything of the camera's session happens on it.
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>

#include "RtspMsgWnd.h"

namespace tolvakit {

class CRtspClientThread {
 public:
  // How long a stop waits for the thread, and how long a start waits for its window.
  static constexpr DWORD kStopWaitMs = 5000;
  static constexpr DWORD kStartWaitMs = 10000;

  CRtspClientThread();
  // Asks the thread to quit and waits for it (bounded), unless called on the thread itself. The
  // owner of a thread that may outlast the wait hands its end over first (HandOverEnd).
  ~CRtspClientThread();
  CRtspClientThread(const CRtspClientThread&) = delete;
  CRtspClientThread& operator=(const CRtspClientThread&) = delete;

  // Starts the thread and waits until its window exists: 0, or -1 while it runs or when the
  // thread cannot be made.
  int Start();
  // Posts the quit request to the window: 0, or -1 when it could not be posted.
  int Quit();
  // Quits and keeps this thread's messages moving (but not its input) until the thread ended,
  // for at most milliseconds; false when it still runs then.
  bool QuitAndWait(DWORD milliseconds = kStopWaitMs);
  // Quits and waits up to milliseconds for the thread's end, answering messages sent to this
  // thread's windows meanwhile; false when it still runs (reported).
  bool Stop(DWORD milliseconds = kStopWaitMs);
  // Refused (-1) while the thread runs.
  int SetParams(const RtspConnectParams& params);

  bool Running() const { return m_running.load() != 0; }
  bool OnOwnThread() const { return threadId_.load() == GetCurrentThreadId(); }
  CRtspMsgWnd& Window() { return m_rtspMsgWnd; }
  void SetStatusSink(IBoardSink* sink) { statusSink_ = sink; }
  // Run on the thread as its very last step, after the running flag was cleared (an owner
  // that asked to be freed from its own thread frees itself there).
  void SetEndHook(std::function<void()> hook);
  // For an owner whose thread did not end in time: the thread runs end as its last step. False
  // when the thread has passed that point already (then it is ending, and end is not run).
  bool HandOverEnd(std::function<void()> end);

 private:
  static DWORD WINAPI Main(void* self);
  void Run();
  // Waits up to milliseconds for the thread's handle.
  bool WaitForExit(DWORD milliseconds);

  CRtspMsgWnd m_rtspMsgWnd;
  std::atomic<int> m_running{0};
  std::atomic<DWORD> threadId_{0};
  HANDLE thread_ = nullptr;
  HANDLE startEvent_ = nullptr;
  IBoardSink* statusSink_ = nullptr;
  std::mutex endMutex_;  // the end hook against the thread taking it
  std::function<void()> endHook_;
  bool endTaken_ = false;
};

}  // namespace tolvakit
