#include "playback/PaneOpenJob.h"

#include <objbase.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "playback/PaneMessages.h"
#include "thread/ThreadStart.h"

namespace {

constexpr DWORD kSettleWaitMs = 3000;
constexpr int kSdkFileEnd = 13;

std::atomic<HWND> g_sdkEndNoticeWindow{nullptr};

// Graphs are built and started one at a time: finding filters enumerates the sound devices,
// which Wine's sound layer does not do safely from several threads at once (two builds at once
// crashed in its device list, and several at once hung).
std::mutex g_graphBuilding;

// The threads of opens whose panes have gone while they ran.
std::mutex g_lateLock;
std::vector<HANDLE> g_lateOpens;

// The device SDK's own thread. The user value is the open's number, not a pointer: the SDK may
// report after the pane has gone.
int __stdcall VxEventCallBack(unsigned, int eventCode, void*, int, void* user) {
  const HWND window = g_sdkEndNoticeWindow.load();
  if (eventCode == kSdkFileEnd && window) {
    ::PostMessageW(window, WM_PANE_SDK_END, 0, reinterpret_cast<LPARAM>(user));
  }
  return 0;
}

}  // namespace

LPARAM NextOpenNumber() {
  static std::atomic<LPARAM> last{0};
  LPARAM number = ++last;
  if (number == 0) number = ++last;
  return number;
}

void SetSdkEndNoticeWindow(HWND window) { g_sdkEndNoticeWindow.store(window); }

HANDLE PaneOpenJob::Start(const std::shared_ptr<PaneOpenJob>& job) {
  return wvthread::StartThread("record player open", [job] { job->ThreadMain(); });
}

void PaneOpenJob::ThreadMain() {
  const bool com = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  Run();
  const bool abandoned = Finish();
  if (abandoned) CloseOpened();
  if (com) ::CoUninitialize();
  if (!abandoned) ::PostMessageW(notify, WM_PANE_OPENED, pane, generation);
}

void PaneOpenJob::Run() {
  if (!viaSdk) {
    {
      std::lock_guard<std::mutex> building(g_graphBuilding);
      // An open given up while it waited for its turn builds nothing, and a graph built for an
      // open given up meanwhile is not started.
      if (IsCancelled() || !player || !player->Open(path.c_str(), videoHandle) || IsCancelled() ||
          !player->Run()) {
        return;
      }
    }
    player->WaitUntilSettled(kSettleWaitMs);
    double duration = 0;
    if (player->GetDuration(&duration)) length = duration;
    result = 1;
    return;
  }
  if (!videoHandle || IsCancelled()) return;
  std::vector<char> text(path.begin(), path.end());
  text.push_back('\0');
  handle = VX_SDK_Playback(text.data(), videoHandle);
  if (!handle || IsCancelled()) return;
  VX_SDK_SetEventCallBack(handle, 0, VxEventCallBack, reinterpret_cast<void*>(generation));
  VX_SDK_PlayBackControl(handle, 0, 0, nullptr);
  int position = 0;
  const int seconds = VX_SDK_PlayBackControl(handle, 9, 0, &position);
  if (seconds > 0) length = seconds;
  result = 1;
}

bool PaneOpenJob::Finish() {
  std::lock_guard<std::mutex> hold(lock_);
  finished_ = true;
  return abandoned_;
}

bool PaneOpenJob::Abandon() {
  cancelled_.store(true);
  std::lock_guard<std::mutex> hold(lock_);
  abandoned_ = true;
  return finished_;
}

void PaneOpenJob::CloseOpened() {
  if (handle) VX_SDK_StopPlayback(handle);
  handle = 0;
  if (player) player->Close();
}

void KeepLateOpen(HANDLE thread) {
  ::OutputDebugStringA("QivPlayer: a pane's open thread still runs at the pane's end; it closes its file itself\n");
  std::lock_guard<std::mutex> hold(g_lateLock);
  g_lateOpens.push_back(thread);
}

bool WaitForLateOpens(DWORD milliseconds) {
  std::vector<HANDLE> threads;
  {
    std::lock_guard<std::mutex> hold(g_lateLock);
    threads.swap(g_lateOpens);
  }
  const ULONGLONG end = ::GetTickCount64() + milliseconds;
  bool ended = true;
  for (HANDLE thread : threads) {
    const ULONGLONG now = ::GetTickCount64();
    ended = ::WaitForSingleObject(thread, now >= end ? 0 : static_cast<DWORD>(end - now)) == WAIT_OBJECT_0 && ended;
    ::CloseHandle(thread);
  }
  return ended;
}

bool WaitAllServingSentMessages(const std::vector<HANDLE>& threads, DWORD milliseconds) {
  const ULONGLONG end = ::GetTickCount64() + milliseconds;
  for (HANDLE thread : threads) {
    for (;;) {
      const ULONGLONG now = ::GetTickCount64();
      const DWORD left = now >= end ? 0 : static_cast<DWORD>(end - now);
      const DWORD woke = ::MsgWaitForMultipleObjects(1, &thread, FALSE, left, QS_SENDMESSAGE);
      if (woke == WAIT_OBJECT_0) break;
      if (woke != WAIT_OBJECT_0 + 1) return false;
      MSG message;
      ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
  return true;
}
