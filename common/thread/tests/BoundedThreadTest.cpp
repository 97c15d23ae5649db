/*
 * Runs real threads against the start seam, the bounded waits and the late-thread report. A
 * SeamSetting switches a seam on for one test, and a CallbackGate holds a thread inside its body
 * until the test releases it, so a thread is late on purpose and not by chance. Bounds of 60
 * seconds are limits for a slow machine; short ones such as 200 ms are meant to run out.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "support/CallbackGate.h"
#include "support/TempDir.h"
#include "seams/Seams.h"
#include "thread/BoundedThread.h"
#include "thread/BoundedWait.h"
#include "thread/OwnThread.h"
#include "thread/ThreadStart.h"

namespace {

using testing_support::CallbackGate;
using testing_support::ReadFileBytes;
using testing_support::TempDir;

constexpr char kStartFail[] = "WARDVUE_SEAM_THREAD_START_FAIL";
constexpr char kThreadLog[] = "WARDVUE_SEAM_THREAD_LOG";

// Sets an environment seam for one test and clears it after.
class SeamSetting {
 public:
  SeamSetting(const char* name, const std::string& value) : name_(name) {
    SetEnvironmentVariableA(name, value.c_str());
  }
  // A null value removes the variable; a value it had before the test is not put back.
  ~SeamSetting() { SetEnvironmentVariableA(name_, nullptr); }

 private:
  // Only the pointer is kept, so the name must outlive the object, as the constants above do.
  const char* name_;
};

DWORD WINAPI Nothing(void*) { return 0; }

TEST(ThreadStartSeam, FailsTheCountedStartOfTheNamedThreadsOnly) {
  struct Case {
    const char* setting;
    std::vector<const char*> starts;
    std::string failed;  // one letter per start: x failed, o started
    std::string left;    // the setting afterwards
  };
  // A bare number counts starts under any name, while "view helper:2" passes over the cruise start
  // and fails the third start, the second of its own name. Each counted start lowers the number,
  // so "cruise:2" is left as "cruise:1" after one, and the setting is empty once the failure has
  // happened. A zero, a word or a missing number fails nothing and stays as it was.
  const Case cases[] = {
      {"1", {"a", "b"}, "xo", ""},
      {"3", {"a", "b", "c", "d"}, "ooxo", ""},
      {"view helper:2", {"view helper", "cruise", "view helper", "view helper"}, "ooxo", ""},
      {"cruise:2", {"view helper", "cruise"}, "oo", "cruise:1"},
      {"0", {"a"}, "o", "0"},
      {"x", {"a"}, "o", "x"},
      {"a:", {"a"}, "o", "a:"},
  };
  for (const Case& c : cases) {
    SeamSetting seam(kStartFail, c.setting);
    std::string failed;
    for (const char* name : c.starts) {
      HANDLE thread = wvthread::StartThread(name, &Nothing, nullptr);
      failed += thread ? 'o' : 'x';
      if (!thread) {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY)) << c.setting;
        continue;
      }
      EXPECT_EQ(WaitForSingleObject(thread, 60000), WAIT_OBJECT_0);
      CloseHandle(thread);
    }
    EXPECT_EQ(failed, c.failed) << c.setting;
    EXPECT_EQ(seams::Setting(kStartFail), c.left) << c.setting;
  }
}

TEST(ThreadStartSeam, ARefusedBodyIsDroppedWithoutRunning) {
  SeamSetting seam(kStartFail, "1");
  auto ran = std::make_shared<std::atomic<bool>>(false);
  std::weak_ptr<std::atomic<bool>> watch = ran;
  EXPECT_EQ(wvthread::StartThread("body", [ran] { *ran = true; }), nullptr);
  EXPECT_FALSE(*ran);
  // With the test's own pointer gone, only a body that was not freed could still hold the flag.
  ran.reset();
  EXPECT_TRUE(watch.expired()) << "the body was freed";
  wvthread::BoundedThread thread("bounded");
  // The first refusal used up the setting, so it is set again for this start.
  SetEnvironmentVariableA(kStartFail, "1");
  EXPECT_FALSE(thread.Start([] {}));
  EXPECT_FALSE(thread.Running());
  EXPECT_TRUE(thread.Stop(0)) << "nothing to wait for";
  EXPECT_TRUE(thread.Start([] {})) << "the next start works";
  EXPECT_TRUE(thread.Stop(60000));
}

TEST(BoundedThread, AThreadHeldPastItsBoundIsReportedKeptAndWaitedForLater) {
  TempDir dir;
  SeamSetting log(kThreadLog, dir.File("threads.log"));
  CallbackGate gate;
  wvthread::BoundedThread thread("held worker");
  ASSERT_TRUE(thread.Start([&] { gate.Hold(); }));
  ASSERT_TRUE(gate.WaitEntered(60000));

  const ULONGLONG before = GetTickCount64();
  EXPECT_FALSE(thread.Stop(200));
  // Less than the 200 ms asked for, because GetTickCount64 advances in coarse steps.
  EXPECT_GE(GetTickCount64() - before, 150u) << "waited for its bound";
  EXPECT_TRUE(thread.Running());
  EXPECT_NE(ReadFileBytes(dir.File("threads.log")).find("thread \"held worker\" still runs 200 ms after its stop"),
            std::string::npos);
  EXPECT_FALSE(thread.Start([] {})) << "no second thread beside the late one";

  // The body refers to the gate on this stack, so the thread must be released and waited for
  // before the test returns.
  gate.Release();
  EXPECT_TRUE(thread.Stop(60000)) << "the kept handle is waited for";
  EXPECT_FALSE(thread.Running());
  std::atomic<bool> ran{false};
  ASSERT_TRUE(thread.Start([&] { ran = true; }));
  EXPECT_TRUE(thread.Stop(60000));
  EXPECT_TRUE(ran);
}

TEST(BoundedThread, AnAbandonedLateThreadMakesRoomAndStopOnItselfDoesNotWait) {
  CallbackGate gate;
  wvthread::BoundedThread thread("abandoned");
  std::atomic<int> ownStop{-1};
  ASSERT_TRUE(thread.Start([&] {
    ownStop = thread.Stop(60000) ? 1 : 0;
    gate.Hold();
  }));
  // The body enters the gate only after its own Stop has returned, so ownStop is set by now.
  ASSERT_TRUE(gate.WaitEntered(60000));
  EXPECT_EQ(ownStop, 0);
  // The thread still sits in the gate; without this the next Start would be refused.
  thread.Abandon();
  EXPECT_FALSE(thread.Running());
  std::atomic<bool> ran{false};
  ASSERT_TRUE(thread.Start([&] { ran = true; }));
  EXPECT_TRUE(thread.Stop(60000));
  EXPECT_TRUE(ran);
  gate.Release();
}

TEST(OwnThread, ALateJoinIsReported) {
  TempDir dir;
  SeamSetting log(kThreadLog, dir.File("threads.log"));
  // Shared with the body, because Join lets the thread go while it is still held and the test may
  // return before it ends.
  auto gate = std::make_shared<CallbackGate>();
  wvthread::OwnThread thread("own reader");
  ASSERT_TRUE(thread.Start([gate] { gate->Hold(); }));
  ASSERT_TRUE(gate->WaitEntered(60000));
  thread.Join(100);
  EXPECT_FALSE(thread.Started());
  EXPECT_NE(ReadFileBytes(dir.File("threads.log")).find("\"own reader\" still runs 100 ms"), std::string::npos);
  gate->Release();
}

// A window of the test's thread that a worker sends to while the test's thread waits for it.
LRESULT CALLBACK CountSent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // DefWindowProcW answers 0 to WM_APP, so 42 shows that this procedure handled the message.
  if (message == WM_APP) return 42;
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(BoundedWait, AWindowsThreadAnswersAWorkerThatSendsToItWhileWaiting) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &CountSent;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"BoundedWaitTest";
  RegisterClassW(&windowClass);
  // A message-only window belongs to the thread that creates it, so messages sent to it are
  // answered on the thread that waits below.
  HWND window = CreateWindowW(L"BoundedWaitTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);

  std::atomic<LRESULT> answer{0};
  // SendMessageW blocks the worker until this thread answers. A plain wait here would run out with
  // the worker still stuck.
  HANDLE worker = wvthread::StartThread("sender", [&] { answer = SendMessageW(window, WM_APP, 0, 0); });
  ASSERT_NE(worker, nullptr);
  EXPECT_EQ(wvthread::WaitServingSentMessages(worker, 60000), WAIT_OBJECT_0);
  EXPECT_EQ(answer, 42);
  CloseHandle(worker);

  // The bound holds while nothing is sent and the handle stays unsignalled.
  HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const ULONGLONG before = GetTickCount64();
  EXPECT_FALSE(wvthread::WaitForHandle(never, 150, wvthread::WaitKind::kServingSentMessages));
  const ULONGLONG waited = GetTickCount64() - before;
  // The lower limit allows for the coarse tick; the upper one is wide enough for a busy machine
  // and still catches a wait that ignores its bound.
  EXPECT_GE(waited, 100u);
  EXPECT_LT(waited, 30000u);
  CloseHandle(never);
  DestroyWindow(window);
}

}  // namespace
