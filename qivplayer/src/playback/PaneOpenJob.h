#pragma once
// One open of a play pane, run on a thread of its own so that the wall never waits for a file:
// the file's engine (the device SDK for ".asf", else a DirectShow player of the job's own) is
// started there, and the result is posted to the wall as WM_PANE_OPENED. The job holds all the
// thread uses, so a pane that goes while its open still runs (a file whose reading stalls)
// leaves the job to the thread, which then closes what it opened itself.
#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VxSdk.h"
#include "playback/DirectShowPlayer.h"

struct PaneOpenJob {
  // What the thread is given; none of it changes once the thread runs.
  std::string path;
  bool viaSdk = false;
  std::shared_ptr<CDirectShowPlayer> player;  // files that are not the device SDK's
  HWND videoHandle = nullptr;
  HWND notify = nullptr;
  WPARAM pane = 0;        // names the pane in the notice; only the wall's thread uses it
  LPARAM generation = 0;  // the open's number (NextOpenNumber)

  // What it found, for the pane to read once the notice has come.
  int result = 0;
  VX_HANDLE handle = 0;
  double length = 0;

  // Runs the open on a new thread, whose handle the caller keeps and closes; null when the thread
  // could not start (nothing ran).
  static HANDLE Start(const std::shared_ptr<PaneOpenJob>& job);

  // The pane gives the job up. True when the thread has finished its open: the caller closes what
  // it opened. False while it still runs: the thread closes it at its end and posts nothing.
  bool Abandon();
  // The pane no longer wants the result (stopped, or another file asked for): what has not
  // started yet is skipped, and what the open made is closed when its notice comes.
  void Cancel() { cancelled_.store(true); }
  bool IsCancelled() const { return cancelled_.load(); }
  // Closes the playback or the graph the open made.
  void CloseOpened();

 private:
  void ThreadMain();
  void Run();
  // Marks the open finished; true when the pane has given the job up meanwhile.
  bool Finish();

  std::mutex lock_;
  bool finished_ = false;
  bool abandoned_ = false;
  std::atomic<bool> cancelled_{false};
};

// A new open number: unique in the process and never 0, so a notice names one open only.
LPARAM NextOpenNumber();

// The window that the device SDK's end-of-file notices go to (WM_PANE_SDK_END, lParam the open's
// number); none drops them.
void SetSdkEndNoticeWindow(HWND window);

// Keeps the thread of an open whose pane went while it ran (the thread holds its job and ends on
// its own), so that the program can let it finish before it ends.
void KeepLateOpen(HANDLE thread);
// Waits for those threads up to the given time, all together, and closes their handles; true
// when all had ended. A file's engine that is still being started when the process ends can take
// the process down with it.
bool WaitForLateOpens(DWORD milliseconds);

// Waits until every thread has ended or the time is up, answering the messages that other
// threads send to this thread's windows meanwhile (a renderer given its owner window sends
// some); true when all ended.
bool WaitAllServingSentMessages(const std::vector<HANDLE>& threads, DWORD milliseconds);
