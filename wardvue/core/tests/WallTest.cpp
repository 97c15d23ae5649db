// The video wall and its windows in a test frame, against the scripted device module: cell
// layouts and their paint, the two callback queues, teardown under a callback storm, opening a
// device in a window, and listening and talking that follow the selection.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "WallHost.h"
#include "app/AppGlobals.h"
#include "panelkit/records/CPlayStateSet.h"
#include "panelkit/records/CPublicSet.h"
#include "support/WindowCapture.h"
#include "wall/windows/CVideoWall.h"
#include "wall/windows/WallLayout.h"

namespace wall_test {
namespace {

using testing_support::CaptureWindow;
using testing_support::PumpPending;

// The window number in a row is page times count plus cell: page 10 of six cells begins at 60, so
// cell 5 holds window 65. Sixteen windows on 800 pixels put the columns 200 apart, and cell 1 runs
// from 201 to 400. At width 803 the cells stay 199 wide but move one pixel to the right, so cell 3
// ends at 801 and two pixels are left over at the edge.
TEST(WallLayoutTest, CellEdgesFollowTheGapRules) {
  struct Case {
    unsigned count, page;
    int width, height;
    size_t cell;
    int window;
    RECT rect;
  } cases[] = {
      {4, 0, 802, 600, 0, 0, {0, 0, 400, 299}},
      {4, 0, 802, 600, 1, 1, {402, 0, 802, 299}},
      {16, 0, 800, 600, 1, 1, {201, 0, 400, 149}},
      {16, 0, 800, 600, 2, 2, {401, 0, 600, 149}},
      {16, 0, 800, 600, 3, 3, {601, 0, 800, 149}},
      {16, 0, 803, 600, 1, 1, {202, 0, 401, 149}},
      {16, 0, 803, 600, 3, 3, {602, 0, 801, 149}},
      {64, 0, 800, 640, 63, 63, {701, 561, 800, 640}},
      {9, 1, 900, 900, 0, 9, {0, 0, 299, 299}},
      // Six cells on page 10: windows 60..65, the big cell first.
      {6, 10, 900, 600, 0, 60, {0, 0, 599, 399}},
      {6, 10, 900, 600, 1, 61, {601, 0, 900, 199}},
      {6, 10, 900, 600, 3, 63, {0, 401, 299, 600}},
      {6, 10, 900, 600, 5, 65, {601, 401, 900, 600}},
  };
  for (const Case& c : cases) {
    const std::vector<WallCell> cells = LayoutWallCells(c.count, c.page, RECT{0, 0, c.width, c.height});
    // Ends the test before the index below could run past a layout that came back too short.
    ASSERT_GT(cells.size(), c.cell);
    const WallCell& cell = cells[c.cell];
    EXPECT_EQ(cell.window, c.window) << c.count << " " << c.width << " cell " << c.cell;
    EXPECT_TRUE(EqualRect(&cell.rect, &c.rect))
        << c.count << " " << c.width << " cell " << c.cell << ": " << cell.rect.left << "," << cell.rect.top << ","
        << cell.rect.right << "," << cell.rect.bottom;
  }
  // A full grid has as many cells as windows asked for, also where the size does not divide
  // evenly, as 600 rows by eight.
  EXPECT_EQ(LayoutWallCells(64, 0, RECT{0, 0, 800, 600}).size(), 64u);
  EXPECT_EQ(LayoutWallCells(36, 0, RECT{0, 0, 800, 600}).size(), 36u);
}

class WallTest : public ::testing::Test {
 protected:
  // The module's log is a file that outlives a host, so lines of an earlier test would otherwise
  // satisfy or spoil the searches below.
  void SetUp() override { ClearModuleLog(); }
};

TEST_F(WallTest, SixCellPageTenShowsFourWindowsAndPaintsTheRestBlackWithTheGapColoured) {
  // Same size as the six-cell rows of the layout test, so its edges hold here: the big cell ends
  // at 599 and the next column starts at 601.
  WallHost host("BHMQ", "ScriptedModule.dll", 4, 900, 600);
  ASSERT_TRUE(host.Ready());
  CVideoWall& wall = host.Wall();
  EXPECT_EQ(wall.GetPane(0)->m_index, 0);
  wall.SetLayout(6);
  // Page 10 asks for windows 60 to 65, but the wall ends at window 63, so the last two cells have
  // no window to show.
  wall.SetPage(10);
  for (int i = 60; i < 64; ++i) EXPECT_EQ(wall.GetPane(i)->m_index, i);
  // A window outside the shown page carries index -1, which is how the tests tell hidden windows
  // from shown ones.
  EXPECT_EQ(wall.GetPane(0)->m_index, -1);
  EXPECT_EQ(wall.HitTestIndex(300, 200), 60);
  EXPECT_EQ(wall.HitTestIndex(600, 200), -1) << "a gap pixel belongs to no window";
  EXPECT_EQ(wall.HitTestIndex(450, 500), -1) << "a cell beyond window 63 holds none";
  // Setting the same layout again keeps the page.
  wall.SetLayout(6);
  EXPECT_EQ(wall.GetPage(), 10u);

  // Paints before the call returns, so the capture below does not depend on when a queued paint
  // would arrive.
  RedrawWindow(host.ViewWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpPending();
  const testing_support::Capture picture = CaptureWindow(host.ViewWindow());
  ASSERT_EQ(picture.width, 900);
  // The capture gives red in the high byte: 0x18, 0x64, 0x68 are 24, 100, 104. A COLORREF has the
  // bytes the other way round.
  EXPECT_EQ(picture.At(600, 100), 0x186468u) << "gap in the wall's colour, RGB(24, 100, 104)";
  EXPECT_EQ(picture.MeanOf(320, 420, 580, 580), 0u) << "window 64's cell is black";
  EXPECT_EQ(picture.MeanOf(620, 420, 880, 580), 0u) << "window 65's cell is black";
}

TEST_F(WallTest, ShrinkingTheLayoutMovesTheSelectionIntoThePage) {
  WallHost host("BHMQ", "ScriptedModule.dll", 16);
  ASSERT_TRUE(host.Ready());
  CVideoWall& wall = host.Wall();
  // Window 9 exists in the 16-cell layout but not on a page of four, so the selection has to move;
  // it lands on 3, the last window still shown.
  wall.SelectPane(9, 0);
  wall.SetLayout(4);
  EXPECT_EQ(wall.GetSelectedIndex(), 3);
  EXPECT_EQ(wall.GetPane(9)->m_index, -1);
  // The lookup is bounded by the wall's 64 windows and not by the layout, so hidden window 9 is
  // still found while -1 and 64 give null.
  EXPECT_EQ(wall.GetPane(-1), nullptr);
  EXPECT_EQ(wall.GetPane(64), nullptr);
}

TEST_F(WallTest, TheHundredAndFirstQueuedBlockIsDroppedAndTheFirstHundredAreHandledInOrder) {
  WallHost host("BHMQ", "ScriptedModule.dll");
  ASSERT_TRUE(host.Ready());
  _stDEVINFO* device = host.Devices().Add("cam1", 'B');
  CVideoPane* pane = host.StartDevice(device);
  ASSERT_TRUE(pane && pane->m_playing);
  // Holding the queues' shared lock keeps the worker from taking any entry meanwhile.
  HANDLE queueLock = CreateMutexA(nullptr, FALSE, "device_Wardvue");
  // The same name opens the same mutex the queues use. A Win32 mutex can be taken again by the
  // thread that owns it, so the pushes below, made on this thread, cannot block on it.
  ASSERT_EQ(WaitForSingleObject(queueLock, 5000), WAIT_OBJECT_0);
  int accepted = 0;
  for (int i = 1; i <= 101; ++i) {
    // The values run from 1001 to 1101. The hundredth block carries 1100 and the refused one 1101,
    // so the window's final state tells which was handled last.
    DeviceEventBlock block = {pane->m_channel, DEV_EVENT_PANE_STATE, nullptr, 1000 + i};
    accepted += host.Wall().PushDeviceEvent(block);
  }
  ReleaseMutex(queueLock);
  CloseHandle(queueLock);
  EXPECT_EQ(accepted, 100);
  ASSERT_TRUE(host.WaitFor([&] { return host.Wall().QueuedEvents() == 0; }));
  EXPECT_EQ(pane->GetState(), 1100u) << "the last block handled is the hundredth pushed";
}

// The queues' lock is named, so every process of the session shares it: one that keeps it for
// good (hung, stopped in a debugger) slows the queues down once but never stops them.
TEST_F(WallTest, AnotherHolderKeepingTheQueuesSharedLockNeverStopsTheQueues) {
  WallHost host("BHMQ", "ScriptedModule.dll");
  ASSERT_TRUE(host.Ready());
  CVideoPane* pane = host.StartDevice(host.Devices().Add("cam1", 'B'));
  ASSERT_TRUE(pane && pane->m_playing);
  struct Holder {
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  } holder;
  // The mutex must be held by another thread: the pushes come from the test's thread, which would
  // pass straight through a mutex of its own.
  HANDLE thread = CreateThread(nullptr, 0, [](void* param) -> DWORD {
    Holder* h = static_cast<Holder*>(param);
    HANDLE shared = CreateMutexA(nullptr, FALSE, "device_Wardvue");
    WaitForSingleObject(shared, INFINITE);
    SetEvent(h->held);
    WaitForSingleObject(h->release, INFINITE);
    ReleaseMutex(shared);
    CloseHandle(shared);
    return 0;
  }, &holder, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // The holder is let go and waited for on every path: no thread of the test outlives it.
  const bool held = WaitForSingleObject(holder.held, 30000) == WAIT_OBJECT_0;
  // An ASSERT would return from here and destroy the holder on the stack while the thread still
  // uses it, so a failure is noted and the release below still runs.
  EXPECT_TRUE(held) << "the other thread never took the shared mutex";
  // The second value shows that the queue goes on working after the first wait for the lock, and
  // did not just let one block through.
  for (int value : {4242, 4243}) {
    if (!held) continue;
    DeviceEventBlock block = {pane->m_channel, DEV_EVENT_PANE_STATE, nullptr, value};
    EXPECT_TRUE(host.Wall().PushDeviceEvent(block));
    EXPECT_TRUE(host.WaitFor([&] { return pane->GetState() == static_cast<unsigned>(value); }, 60000)) << value;
  }
  SetEvent(holder.release);
  // The wait has no bound because the thread reads the holder's events until it ends; closing them
  // sooner would pull the handles from under it.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(holder.held);
  CloseHandle(holder.release);
}

TEST_F(WallTest, ACallbackStormDuringTeardownEndsCleanly) {
  // The flag and the threads are declared outside the host's block, so the callbacks keep coming
  // while the host is torn down and after it has gone.
  std::atomic<bool> running{true};
  std::vector<std::thread> storm;
  {
    WallHost host("BHMQ", "ScriptedModule.dll");
    ASSERT_TRUE(host.Ready());
    for (int t = 0; t < 4; ++t) {
      storm.emplace_back([&running, t] {
        unsigned char motion[40] = {};
        while (running) {
          DeviceEventBlock event = {t, DEV_EVENT_PANE_STATE, nullptr, 5};
          CVideoWall::OnDeviceEvent('B', &event, nullptr);
          DeviceAlarmBlock alarm = {t, DEV_ALARM_MOTION, motion, sizeof motion, nullptr};
          CVideoWall::OnAlarmMessage('B', &alarm, nullptr);
        }
      });
    }
    Sleep(300);
    host.Destroy();
    // The callbacks are static and still being called at this point, so the global wall pointer
    // and the registered callback must both be cleared by the time Destroy returns.
    EXPECT_EQ(g_videoWall, nullptr);
    EXPECT_EQ(CPublicSet::m_EventCallBack, nullptr);
    Sleep(100);
  }
  // Must come before the joins, as the threads loop until it changes. A std::thread destroyed
  // without being joined would end the program.
  running = false;
  for (std::thread& thread : storm) thread.join();
}

// One row of the start test: a module call forced to a result, what StartVideo then returns, and
// whether the failure is posted to the device list and the login undone.
struct StartCase {
  const char* scripted;  // the call given a result, or null
  int result;
  short expected;
  bool postsFailure;
  bool logsOut;
};

TEST_F(WallTest, StartVideoResultsAndWhatEachLeavesBehind) {
  // A failed login gives -3 and has no login to undo. RealPlay passes its 0 or -2 on as the
  // result, but a logout follows just the 0.
  const StartCase cases[] = {
      {nullptr, 0, 1, false, false},
      {"Login", 0, -3, true, false},
      {"RealPlay", 0, 0, true, true},
      {"RealPlay", -2, -2, true, false},
  };
  for (const StartCase& c : cases) {
    ClearModuleLog();
    WallHost host("BHMQ", "ScriptedModule.dll");
    ASSERT_TRUE(host.Ready());
    if (c.scripted) host.Module().SetResult(c.scripted, c.result);
    _stDEVINFO* device = host.Devices().Add("cam1", 'B');
    int index = -1;
    CVideoPane* pane = host.Wall().FindFreePane(index);
    // The record has to be bound to the window before the start; an unbound one is turned away
    // with -1 before any login.
    device->window = pane;
    const LONG starting = g_startingCount;
    const short result = pane->StartVideo(device);
    const std::string label = c.scripted ? std::string(c.scripted) + " " + std::to_string(c.result) : "success";
    EXPECT_EQ(result, c.expected) << label;
    // The count of starts under way must return to its old value on success and on each kind of
    // failure, or a start would seem to be still running.
    EXPECT_EQ(g_startingCount, starting) << label;
    if (c.postsFailure) {
      EXPECT_TRUE(host.WaitFor([&] { return host.Devices().Recorder().Received(UM_DEVICE_VIDEO_ENDED, 19); }))
          << label;
      EXPECT_EQ(pane->m_channel, -1) << label << ": the channel went back";
      EXPECT_NE(host.Boxes().find("Connection failed."), std::string::npos) << label;
    } else {
      EXPECT_NE(pane->m_channel, -1) << label;
      EXPECT_NE(device->loginHandle, 0u) << label;
      // Channel 0: reconnect every 5 seconds.
      EXPECT_NE(ModuleLog().find("SetReconnect " + std::to_string(device->loginHandle) + " 5\r\n"),
                std::string::npos);
    }
    // Compares presence with expectation, so a logout in a row that expects none fails too.
    EXPECT_EQ(ModuleLog().find("Logout") != std::string::npos, c.logsOut) << label << "\n" << ModuleLog();
    if (c.logsOut) {
      EXPECT_EQ(device->loginHandle, 0u) << label;
    }
  }
}

TEST_F(WallTest, WithEveryChannelTakenAStartGivesMinusOne) {
  WallHost host("BHMQ", "ScriptedModule.dll");
  ASSERT_TRUE(host.Ready());
  std::vector<short> taken;
  // Uses up the channels so that the start finds none. The record is bound to its window below, so
  // the -1 can't come from a missing binding.
  for (int i = 0; i < CPlayStateSet::kChannelCount; ++i) taken.push_back(CPublicSet::m_pChnM->AutoAllocRealChnNo());
  _stDEVINFO* device = host.Devices().Add("cam1", 'B');
  CVideoPane* pane = host.Wall().GetPane(0);
  device->window = pane;
  const LONG starting = g_startingCount;
  EXPECT_EQ(pane->StartVideo(device), -1);
  EXPECT_EQ(g_startingCount, starting);
  // The refusal comes before any contact with the device, so there is no login left to undo.
  EXPECT_EQ(ModuleLog().find("Login"), std::string::npos);
  for (short& channel : taken) CPublicSet::m_pChnM->ReleaseRealChnNo(channel);
}

// The list may take a record away from its window (a stop or a delete) before the start thread
// runs: the start then finds no record bound to the window and neither logs in nor keeps a
// channel, whatever the pointer it was handed still holds.
TEST_F(WallTest, AStartWhoseRecordIsNoLongerBoundToTheWindowLogsNothingIn) {
  WallHost host("BHMQ", "ScriptedModule.dll");
  ASSERT_TRUE(host.Ready());
  ClearModuleLog();
  _stDEVINFO* device = host.Devices().Add("cam1", 'B');
  CVideoPane* pane = host.Wall().GetPane(0);
  device->window = nullptr;
  const LONG starting = g_startingCount;
  EXPECT_EQ(pane->StartVideo(device), -1);
  EXPECT_EQ(g_startingCount, starting);
  EXPECT_EQ(pane->m_channel, -1);
  EXPECT_EQ(ModuleLog().find("Login"), std::string::npos) << ModuleLog();
  EXPECT_EQ(device->loginHandle, 0u);
}

TEST_F(WallTest, ACellWithoutStretchKeepsFourToThreeAndQSeriesHasNoSoundButtons) {
  WallHost host("BHMQ", "ScriptedModule.dll");
  ASSERT_TRUE(host.Ready());
  CVideoPane* pane = host.Wall().GetPane(0);
  pane->m_stretch = 0;
  pane->SetRect(RECT{0, 0, 322, 240});
  RECT video;
  pane->GetRegionBox(1, video);
  // The video area is 200 rows high, and 200 * 4 / 3 gives 266 columns. The 56 columns left of 322
  // are split evenly, which puts the left edge at 28.
  EXPECT_EQ(video.right - video.left, 266);
  EXPECT_EQ(video.bottom - video.top, 200);
  EXPECT_EQ(video.left, 28);
  RECT bar;
  pane->GetRegionBox(2, bar);
  // The buttons are laid out from the bar's right end, 20 pixels apart: the points at 10, 30, 50
  // and 70 hit record, snapshot, listen and talk.
  EXPECT_EQ(pane->HitTestButton(bar.right - 10, bar.top + 5), CVideoPane::kRecordButton);
  EXPECT_EQ(pane->HitTestButton(bar.right - 30, bar.top + 5), CVideoPane::kSnapshotButton);
  pane->m_seriesLetter = 'B';
  EXPECT_EQ(pane->HitTestButton(bar.right - 50, bar.top + 5), CVideoPane::kListenButton);
  EXPECT_EQ(pane->HitTestButton(bar.right - 70, bar.top + 5), CVideoPane::kTalkButton);
  pane->m_seriesLetter = 'Q';
  EXPECT_EQ(pane->HitTestButton(bar.right - 50, bar.top + 5), CVideoPane::kNoButton);
  pane->m_seriesLetter = 0;
  // A reconnecting window shows the text without an attempt number.
  pane->SetState(CVideoPane::kReconnecting);
  pane->UpdateStateText();
  EXPECT_STREQ(pane->GetStatusText(), "Reconnecting...");
  pane->SetState(5);
  pane->UpdateStateText();
  EXPECT_STREQ(pane->GetStatusText(), "Connection failed.");
}

TEST_F(WallTest, ListeningAndTalkingFollowTheSelection) {
  WallHost host("BHMQ", "ScriptedModule.dll");
  ASSERT_TRUE(host.Ready());
  CVideoPane* first = host.StartDevice(host.Devices().Add("cam1", 'B'));
  CVideoPane* second = host.StartDevice(host.Devices().Add("cam2", 'B'));
  ASSERT_TRUE(first && first->m_playing && second && second->m_playing);
  const unsigned handle = host.Devices().FindDevice("cam1")->loginHandle;
  // The flags are set directly, without the buttons, so the module calls found below come from the
  // change of selection alone.
  first->m_listening = 1;
  first->m_talking = 1;
  ClearModuleLog();
  host.Wall().SelectPane(second->m_index, 1);
  const std::string away = ModuleLog();
  EXPECT_NE(away.find("SetMute " + std::to_string(handle) + " 0 0"), std::string::npos) << away;
  EXPECT_NE(away.find("StopVoiceCom " + std::to_string(handle)), std::string::npos) << away;
  // Leaving the window stops the voice call but keeps this flag, and the flag is what lets the
  // return below start it again.
  EXPECT_EQ(first->m_talking, 1) << "the talk flag stays for when the window is selected again";
  ClearModuleLog();
  host.Wall().SelectPane(first->m_index, 1);
  const std::string back = ModuleLog();
  EXPECT_NE(back.find("SetMute " + std::to_string(handle) + " 0 1"), std::string::npos) << back;
  EXPECT_NE(back.find("StartVoiceCom " + std::to_string(handle)), std::string::npos) << back;
}

}  // namespace
}  // namespace wall_test

namespace wall_test {
namespace {

TEST(WallViewLinkTest, TheFramesWindowCountReachesTheWall) {
  WallHost host("BHMQ", "ScriptedModule.dll");
  ASSERT_TRUE(host.Ready());
  IWallViewLink& link = host.View();
  link.SetWindowCount(16);
  EXPECT_EQ(host.Wall().GetLayout(), 16u);
  // Sixteen windows on 800 by 600 make cells of about 200 by 150, so this point lies in column 3
  // of row 3: 3 * 4 + 3 = 15. With the host's first layout of four it would be window 3.
  EXPECT_EQ(host.Wall().HitTestIndex(790, 590), 15);
}

}  // namespace
}  // namespace wall_test
