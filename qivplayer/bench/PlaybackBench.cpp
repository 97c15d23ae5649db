// The record player's playback benchmark (run by hand through run-bench.sh, not a test): 16
// recordings of the project's recorder (640x480, 25 fps, 20 s) play at once on 16 panes, in file
// mode through "play all". It prints when the measured span starts and ends (the script reads the
// CPU time of this process and of the wineserver between the two), when the last pane began to
// play, when each pane came free, and how far apart the wall's one-second refresh ticks came.
// Usage: PlaybackBench.exe <folder> <video|sound>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/Recordings.h"
#include "app/MainFrame.h"
#include "app/PlayerGlobals.h"
#include "app/PlayerLang.h"
#include "app/QivPlayerApp.h"
#include "playback/PlayPane.h"
#include "res/Resource.h"
#include "views/PlayListView.h"
#include "views/QivPlayerView.h"

namespace {

constexpr int kPanes = 16;
constexpr double kSeconds = 20.0;
constexpr ULONGLONG kLongestRunMs = 120000;

std::vector<ULONGLONG> g_ticks;

// User and kernel time of this process so far, in seconds.
double ProcessCpuSeconds() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  auto seconds = [](const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}
HWND g_wall = nullptr;

LRESULT CALLBACK WatchRefresh(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  if (code >= 0 && wParam == PM_REMOVE && message->hwnd == g_wall && message->message == WM_TIMER &&
      message->wParam == CQivPlayerView::kRefreshTimer) {
    g_ticks.push_back(GetTickCount64());
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (!AfxPreTranslateMessage(&message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

}  // namespace

CQivPlayerApp theApp;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::printf("usage: PlaybackBench.exe <folder> <video|sound>\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "\\";
  const bool withSound = std::string(argv[2]) == "sound";
  CreateDirectoryA((folder + "Record").c_str(), nullptr);
  CreateDirectoryA((folder + "Record\\Bench").c_str(), nullptr);
  for (int i = 0; i < kPanes; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "Record\\Bench\\M20260101_%06d.avi", 100000 + i);
    if (!qiv_test::WriteAviRecording(folder + name, kSeconds, 25, 0x204080 + i * 0x0A0000, withSound, 640, 480)) {
      std::printf("cannot write %s\n", name);
      return 1;
    }
  }
  std::printf("files: %sRecord\\Bench\n", folder.c_str());
  std::fflush(stdout);

  g_playerLang.SetProgramFolder(ProgramFolder().c_str());
  SetCurrentDirectoryA(folder.c_str());
  if (!theApp.InitInstance()) return 1;
  auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
  CQivPlayerView* wall = frame->GetWall();
  CPlayListView* list = frame->GetPlayList();
  list->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST_BY_FILE, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(list->m_hWnd, IDC_LIST_BY_FILE)));
  while (list->IsScanning()) {
    Pump();
    Sleep(10);
  }
  if (list->GetFileCount() != kPanes) {
    std::printf("the record list found %d files\n", list->GetFileCount());
    return 1;
  }
  wall->SetLayout(kPanes);
  g_wall = wall->m_hWnd;
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, WatchRefresh, nullptr, GetCurrentThreadId());

  std::printf("measuring\n");
  std::fflush(stdout);
  const double cpuBefore = ProcessCpuSeconds();
  const ULONGLONG start = GetTickCount64();
  g_ticks.push_back(start);  // the refresh's first tick is due a second after the start
  wall->PlayAll();
  std::printf("play all returned after %.2f s\n", (GetTickCount64() - start) / 1000.0);
  std::vector<ULONGLONG> freeAt(kPanes, 0);
  std::vector<ULONGLONG> playingAt(kPanes, 0);
  int free = 0;
  while (free < kPanes && GetTickCount64() - start < kLongestRunMs) {
    Pump();
    for (int i = 0; i < kPanes; ++i) {
      const CPlayPane* pane = wall->GetPane(i);
      if (!playingAt[i] && !pane->IsOpening() && pane->m_playing) playingAt[i] = GetTickCount64();
      if (!freeAt[i] && !wall->GetPane(i)->IsBusy()) {
        freeAt[i] = GetTickCount64();
        ++free;
      }
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  const ULONGLONG end = GetTickCount64();
  std::printf("measured\nplayer cpu: %.2f\n", ProcessCpuSeconds() - cpuBefore);
  std::fflush(stdout);
  UnhookWindowsHookEx(hook);

  ULONGLONG lastStart = 0;
  for (ULONGLONG at : playingAt) lastStart = std::max(lastStart, at ? at - start : 0);
  std::printf("all %d panes playing %.2f s after play all\n", kPanes, lastStart / 1000.0);
  double latest = 0;
  for (int i = 0; i < kPanes; ++i) {
    const double took = freeAt[i] ? (freeAt[i] - start) / 1000.0 : -1;
    latest = std::max(latest, took);
    std::printf("pane %2d playing after %.2f s, free after %.2f s (file %.0f s)\n", i + 1,
                playingAt[i] ? (playingAt[i] - start) / 1000.0 : -1, took, kSeconds);
  }
  ULONGLONG widest = 0;
  for (size_t i = 1; i < g_ticks.size(); ++i) widest = std::max(widest, g_ticks[i] - g_ticks[i - 1]);
  std::printf("all panes free after %.2f s; %zu refresh ticks, at most %.2f s apart (from the start)\n",
              (end - start) / 1000.0, g_ticks.size() - 1, widest / 1000.0);
  frame->DestroyWindow();
  theApp.ExitInstance();
  return free == kPanes ? 0 : 1;
}
