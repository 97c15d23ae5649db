#pragma once
// The thread of one camera: it makes the camera's RTSP window, runs its message loop, and
// destroys the window when asked to quit. Everything of the camera's session happens on it.
#include <windows.h>

#include <atomic>
#include <functional>

#include "RtspMsgWnd.h"

namespace tolvakit {

class CRtspClientThread {
 public:
  CRtspClientThread();
  // Asks the thread to quit and waits for it, unless called on the thread itself.
  ~CRtspClientThread();
  CRtspClientThread(const CRtspClientThread&) = delete;
  CRtspClientThread& operator=(const CRtspClientThread&) = delete;

  // Starts the thread and waits until its window exists: 0, or -1 while it runs or when the
  // thread cannot be made.
  int Start();
  // Posts the quit request to the window: 0, or -1 when it could not be posted.
  int Quit();
  // Quits and keeps this thread's messages moving (but not its input) until the thread ended.
  void QuitAndWait();
  // Refused (-1) while the thread runs.
  int SetParams(const RtspConnectParams& params);

  bool Running() const { return m_running.load() != 0; }
  bool OnOwnThread() const { return threadId_.load() == GetCurrentThreadId(); }
  CRtspMsgWnd& Window() { return m_rtspMsgWnd; }
  void SetStatusSink(IBoardSink* sink) { statusSink_ = sink; }
  // Run on the thread as its very last step, after the running flag was cleared (an owner
  // that asked to be freed from its own thread frees itself there).
  void SetEndHook(std::function<void()> hook) { endHook_ = std::move(hook); }

 private:
  static DWORD WINAPI Main(void* self);
  void Run();
  void WaitForExit();

  CRtspMsgWnd m_rtspMsgWnd;
  std::atomic<int> m_running{0};
  std::atomic<DWORD> threadId_{0};
  HANDLE thread_ = nullptr;
  HANDLE startEvent_ = nullptr;
  IBoardSink* statusSink_ = nullptr;
  std::function<void()> endHook_;
};

}  // namespace tolvakit
