// One camera that misbehaves, by broken firmware or on purpose, never stalls the others: its
// costly pictures are decoded on its own thread within a bound, and it stops as quickly as any.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "LiveRoadFixture.h"
#include "hostile/HostilePictures.h"
#include "support/ProcessHandles.h"
#include "support/ProcessMemory.h"
#include "support/TestWindow.h"

using testing_support::TestWindow;
using testing_support::WaitUntil;

namespace {

constexpr uint32_t kGreen = 0x00FF00;

fakes::FrameStyle SmallPlain(uint32_t colour) {
  fakes::FrameStyle style;
  style.width = 160;
  style.height = 120;
  style.background = colour;
  return style;
}

// The frame rate the client reads, sampled every quarter second over the span: each sample is
// the rate between the last two pictures, or 0 when none came since the sample before.
double MeanRate(LoginHandle handle, std::chrono::milliseconds span) {
  int rate = 0, second = 0;
  Qiv_GetPlayRate(handle, &rate, &second);
  std::vector<int> samples;
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    Sleep(250);
    Qiv_GetPlayRate(handle, &rate, &second);
    samples.push_back(rate);
  }
  return samples.empty() ? 0.0 : std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
}

ULONGLONG MillisecondsOf(const std::function<void()>& call) {
  const ULONGLONG start = GetTickCount64();
  call();
  return GetTickCount64() - start;
}

}  // namespace

class HostileCamera : public LiveRoad {
 protected:
  void SetUp() override {
    LiveRoad::SetUp();
    ASSERT_TRUE(hostile_.Listening());
  }
  fakes::FakeBCamera hostile_;
};

// The hostile camera sends the costliest pictures the decoder still takes (the largest size,
// the most scans), as fast as it can: they cost its own thread, never the healthy camera's.
TEST_F(HostileCamera, CostlyPicturesOfOneCameraLeaveAnotherAtItsRate) {
  camera_.SetFrameStyle(SmallPlain(kGreen));
  camera_.SetFrameRate(25);
  TestWindow healthyWindow(160, 120), hostileWindow(160, 120);
  const LoginHandle healthy = StartLive(camera_, healthyWindow.Handle(), 1);
  ASSERT_TRUE(WaitForColour(healthyWindow.Handle(), kGreen));
  const double alone = MeanRate(healthy, std::chrono::seconds(3));

  hostile_.SetFrames({fakes::ManyScanPicture(2048, 2048, 99)});
  hostile_.SetFrameRate(25);
  const LoginHandle hostile = StartLive(hostile_, hostileWindow.Handle(), 2);
  ASSERT_TRUE(WaitUntil([&] { return hostile_.FramesSent() >= 5; }, std::chrono::seconds(20)));
  const double beside = MeanRate(healthy, std::chrono::seconds(4));
  EXPECT_GT(beside, alone * 0.6) << "alone " << alone << " beside the hostile camera " << beside;

  EXPECT_LT(MillisecondsOf([&] { EXPECT_EQ(Qiv_StopRealPlay(healthy), 1); }), 5000u);
  EXPECT_LT(MillisecondsOf([&] { EXPECT_EQ(Qiv_StopRealPlay(hostile), 1); }), 5000u);
}

// A camera's largest picture takes 16 MB once decoded: a stopped session does not keep it (on
// the 32-bit target a few dozen such sessions would fill the address space).
TEST_F(HostileCamera, AStoppedCameraKeepsNoLargePicture) {
  hostile_.SetFrames({fakes::ManyScanPicture(2048, 2048, 1)});
  hostile_.SetFrameRate(5);
  TestWindow window(160, 120);
  const LoginHandle handle = StartLive(hostile_, window.Handle(), 2);
  ASSERT_TRUE(WaitUntil([&] { return LooksLike(MiddleColour(window.Handle()), 0x808080); }, std::chrono::seconds(20)));
  const size_t live = testing_support::WorkingSetBytes();
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
  EXPECT_GT(live, testing_support::WorkingSetBytes() + (size_t{12} << 20));
}

// Two threads start live video of one login at the same instant, then it is stopped: no link
// of either start is left running, connected to the camera, or reporting to anybody.
TEST_F(HostileCamera, RacingStartsLeaveNothingRunningOnceStopped) {
  const int base = ModuleThreads();
  ASSERT_GE(base, 1);
  TestWindow window(160, 120);
  for (int round = 0; round < 4; ++round) {
    const LoginHandle handle = StartLive(camera_, window.Handle(), 1);
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    auto play = [&] {
      WaitForSingleObject(go, INFINITE);
      Qiv_RealPlay(handle, window.Handle());
    };
    std::thread first(play), second(play);
    SetEvent(go);
    first.join();
    second.join();
    CloseHandle(go);
    EXPECT_EQ(Qiv_StopRealPlay(handle), 1) << "round " << round;
    EXPECT_TRUE(WaitUntil([&] { return ModuleThreads() == base; }, std::chrono::seconds(20)))
        << "round " << round << ": " << ModuleThreads() << " threads, " << base << " before";
    EXPECT_TRUE(WaitUntil([&] {
      return camera_.OpenConnections(fakes::Channel::kCommand) == 0 && camera_.OpenConnections(fakes::Channel::kVideo) == 0;
    }, std::chrono::seconds(20))) << "round " << round;
  }
}

// A camera that resets its video in the middle of a picture, again and again, while the client
// starts and stops it: the module reconnects each time, and no start and stop leaves a handle
// behind (a lock that once made a thread wait used to keep an event for good).
TEST_F(HostileCamera, StartsAndStopsBesideAResettingCameraKeepTheHandleCountFlat) {
  camera_.SetResetMidPicture(true);
  TestWindow window(160, 120);
  auto cycle = [&] {
    const int opens = camera_.VideoOpens();
    const LoginHandle handle = StartLive(camera_, window.Handle(), 1);
    EXPECT_TRUE(WaitUntil([&] { return camera_.VideoOpens() >= opens + 2; }, std::chrono::seconds(20)));
    EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
  };
  cycle();
  cycle();
  const std::map<std::string, int> before = testing_support::OpenHandlesByKind();
  for (int i = 0; i < 8; ++i) cycle();
  std::map<std::string, int> after = testing_support::OpenHandlesByKind();
  for (const auto& kind : before) EXPECT_LE(after[kind.first], kind.second + 2) << kind.first;
}
