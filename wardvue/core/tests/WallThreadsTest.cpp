// The client's thread owners when a thread does not end in time: each waits only for its bound,
// reports the thread, keeps what the thread uses, and starts again once it has ended; and the
// view's helper threads when they cannot start.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "DeviceModule.h"
#include "WallHost.h"
#include "panes/CDeviceCallQueue.h"
#include "panes/ptz/PtzWindowLink.h"
#include "settings/IniSettings.h"
#include "support/CallbackGate.h"
#include "support/TempDir.h"
#include "wall/view/CWakeWorker.h"

namespace wall_test {
namespace {

using testing_support::CallbackGate;
using testing_support::ReadFileBytes;
using testing_support::TempDir;

// Late-thread reports go to a log of the test's own.
class ThreadLog {
 public:
  ThreadLog() { SetEnvironmentVariableA("WARDVUE_SEAM_THREAD_LOG", dir_.File("threads.log").c_str()); }
  ~ThreadLog() { SetEnvironmentVariableA("WARDVUE_SEAM_THREAD_LOG", nullptr); }
  bool Reported(const std::string& name) const {
    return ReadFileBytes(dir_.File("threads.log")).find("thread \"" + name + "\" still runs") != std::string::npos;
  }

 private:
  TempDir dir_;
};

// One owner kind: Hold starts its thread and holds it in a callback; Stop stops the owner within
// a short bound; Release lets the callback return; Again starts the owner anew and tells whether
// its thread ran.
struct Owner {
  const char* name;  // the thread's name in the report
  std::function<void()> hold;
  std::function<bool(DWORD ms)> stop;  // false: the owner said the thread was late
  std::function<void()> release;
  std::function<bool()> again;
};

class WallThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearModuleLog();
    ASSERT_TRUE(host_.Ready());
  }
  void TearDown() override { host_.Module().SetHold("PTZPreset", 0); }
  void Mouse(UINT message, POINT at) {
    SendMessageA(host_.ViewWindow(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }

  WallHost host_{"BHMQ", "ScriptedModule.dll"};
};

TEST_F(WallThreadsTest, AnOwnerWhoseThreadIsHeldPastItsBoundReportsItKeepsWhatItUsesAndStartsAgainLater) {
  ThreadLog log;
  std::unique_ptr<CallbackGate> jobGate;  // a fresh one for each owner

  // The record supervisor's worker, held in its job.
  std::unique_ptr<CWakeWorker> worker;
  std::atomic<int> runs{0};
  // The panes' device-call queue, held in a device call; a queue that went with its worker
  // still in a call is let go with what the worker uses.
  std::unique_ptr<CDeviceCallQueue> calls;
  // The cruise, held in a preset call to a device that does not answer.
  _stDEVINFO* device = host_.Devices().Add("cam1", 'B');
  CVideoPane* pane = host_.StartDevice(device);
  ASSERT_TRUE(pane && pane->m_playing);
  device->presetMask = 0x01;

  const Owner owners[] = {
      {"wake worker",
       [&] {
         worker = std::make_unique<CWakeWorker>([&] {
           ++runs;
           if (runs == 1) jobGate->Hold();
         });
         ASSERT_TRUE(worker->Wake());
         ASSERT_TRUE(jobGate->WaitEntered(60000));
       },
       [&](DWORD ms) { return worker->Stop(ms); },
       [&] {
         jobGate->Release();
         EXPECT_TRUE(worker->Stop(60000)) << "the kept handle is waited for";
       },
       [&] {
         CWakeWorker next([&] { ++runs; });
         return next.Wake() && WallHost::WaitFor([&] { return runs == 2; }, 60000);
       }},
      {"device calls",
       [&] {
         calls = std::make_unique<CDeviceCallQueue>();
         ASSERT_TRUE(calls->Post([&] { jobGate->Hold(); }));
         ASSERT_TRUE(jobGate->WaitEntered(60000));
       },
       [&](DWORD) {
         calls.reset();  // waits its own bound
         return false;
       },
       [&] { jobGate->Release(); },
       [&] {
         CDeviceCallQueue next;
         std::atomic<bool> ran{false};
         return next.Post([&] { ran = true; }) && WallHost::WaitFor([&] { return ran.load(); }, 60000);
       }},
      {"cruise",
       [&] {
         host_.View().StopCruiseThread();
         g_cruiseSpan = 1;
         host_.Module().SetHold("PTZPreset", 600000);
         ASSERT_TRUE(host_.View().StartCruiseThread());
         PtzWall().addToCruise(pane);
         ASSERT_TRUE(WallHost::WaitFor([] { return ModuleLog().find("PTZPreset") != std::string::npos; }, 60000));
       },
       [&](DWORD ms) {
         const bool ended = host_.View().StopCruiseThread(ms);
         EXPECT_FALSE(host_.View().StartCruiseThread()) << "no second cruise beside the one still in its call";
         return ended;
       },
       [&] {
         host_.Module().SetHold("PTZPreset", 0);
         EXPECT_TRUE(host_.View().StopCruiseThread(60000));
       },
       [&] {
         ClearModuleLog();
         const bool started = host_.View().StartCruiseThread();
         const bool visited =
             WallHost::WaitFor([] { return ModuleLog().find("PTZPreset") != std::string::npos; }, 60000);
         host_.View().StopCruiseThread();
         return started && visited;
       }},
  };
  for (const Owner& owner : owners) {
    SCOPED_TRACE(owner.name);
    jobGate = std::make_unique<CallbackGate>();
    owner.hold();
    const ULONGLONG before = GetTickCount64();
    EXPECT_FALSE(owner.stop(300)) << "the thread is still held";
    EXPECT_LT(GetTickCount64() - before, 30000u) << "the stop waited for its bound only";
    EXPECT_TRUE(log.Reported(owner.name));
    owner.release();
    EXPECT_TRUE(owner.again());
  }
}

// A helper thread that cannot start is a failure its caller undoes: a dropped device leaves its
// window with the failed-start message, and an alarm-log flush leaves its lines for the next.
TEST_F(WallThreadsTest, AHelperThatCannotStartLeavesNothingHalfSetUp) {
  _stDEVINFO* dropped = host_.Devices().Add("cam2", 'B');
  CVideoPane* free = host_.Wall().GetPane(1);
  host_.Devices().dragging_ = "cam2";
  Mouse(WM_MOUSEMOVE, Centre(free));
  ASSERT_EQ(host_.View().m_dragState, 2);
  SetEnvironmentVariableA("WARDVUE_SEAM_THREAD_START_FAIL", "view helper:1");
  Mouse(WM_LBUTTONUP, Centre(free));
  EXPECT_EQ(dropped->window, nullptr) << "the device left the window";
  EXPECT_FALSE(free->HasDevice());
  EXPECT_NE(host_.Boxes().find("Connection failed."), std::string::npos) << host_.Boxes();
  EXPECT_EQ(ModuleLog().find("Login"), std::string::npos) << "nothing logged in";

  host_.View().QueueAlarmLogLine("line");
  SetEnvironmentVariableA("WARDVUE_SEAM_THREAD_START_FAIL", "view helper:1");
  host_.View().OnTimer(CWardappView::TIMER_ALARM_LOG);
  EXPECT_FALSE(host_.View().AlarmLog().IsFlushing()) << "no flush mark that never clears";
  EXPECT_EQ(host_.View().AlarmLog().Pending(), 1u) << "the line waits for the next flush";
  SetEnvironmentVariableA("WARDVUE_SEAM_THREAD_START_FAIL", nullptr);
}

}  // namespace
}  // namespace wall_test
