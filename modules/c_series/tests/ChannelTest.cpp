// The channel between a camera of the SDK and its session: frames through the eight slots in
// order, the status reports and the motion alarm's pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "PlaySet.h"
#include "StubCamera.h"
#include "support/TempDir.h"

namespace {

using cseries::CPlaySet;

struct Sink {
  std::mutex mutex;
  std::vector<std::string> frames;
  std::vector<int> statuses;
  HANDLE firstFrame = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE gate = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  ~Sink() {
    CloseHandle(firstFrame);
    CloseHandle(gate);
  }
  size_t FrameCount() {
    std::lock_guard<std::mutex> hold(mutex);
    return frames.size();
  }
  size_t StatusCount(int value) {
    std::lock_guard<std::mutex> hold(mutex);
    return static_cast<size_t>(std::count(statuses.begin(), statuses.end(), value));
  }
  static void OnFrame(const uint8_t* data, int length, int, void* user) {
    auto* sink = static_cast<Sink*>(user);
    {
      std::lock_guard<std::mutex> hold(sink->mutex);
      sink->frames.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    }
    SetEvent(sink->firstFrame);
    WaitForSingleObject(sink->gate, 60000);
  }
  static void OnStatus(int, int value, void* user) {
    auto* sink = static_cast<Sink*>(user);
    std::lock_guard<std::mutex> hold(sink->mutex);
    sink->statuses.push_back(value);
  }
};

bool Eventually(const std::function<bool()>& condition) {
  return testing_support::WaitUntil(condition, std::chrono::seconds(30));
}

TEST(CSeriesChannel, FramesWaitInEightSlotsInOrderAndAnyBeyondAreDropped) {
  CPlaySet channel(StubCameras());
  StubCamera* camera = LastStubCamera();
  ASSERT_NE(camera, nullptr);
  Sink sink;
  channel.SetCallbacks(&Sink::OnFrame, &Sink::OnStatus, &sink);

  // Before the start nobody takes frames: they are not kept.
  camera->SendFrame("early");
  ASSERT_EQ(channel.Start(), 0);
  ASSERT_TRUE(channel.DeliveryRunning());

  // The first frame is held by the session (its slot stays in use), seven more fill the slots.
  ResetEvent(sink.gate);
  camera->SendFrame("frame 0");
  ASSERT_EQ(WaitForSingleObject(sink.firstFrame, 30000), WAIT_OBJECT_0);
  for (int i = 1; i <= 8; ++i) camera->SendFrame("frame " + std::to_string(i));
  camera->SendFrame(std::string(cseries::FrameSlots::kSlotBytes + 1, 'x'));
  EXPECT_EQ(channel.DroppedFrames(), 2u);  // the ninth waiting frame and the oversized one

  SetEvent(sink.gate);
  ASSERT_TRUE(Eventually([&] { return sink.FrameCount() == 8; }));
  std::vector<std::string> expected;
  for (int i = 0; i < 8; ++i) expected.push_back("frame " + std::to_string(i));
  std::lock_guard<std::mutex> hold(sink.mutex);
  EXPECT_EQ(sink.frames, expected);
}

TEST(CSeriesChannel, StatusReportsBecomeRunningFailedAndAPacedMotionAlarm) {
  CPlaySet channel(StubCameras());
  StubCamera* camera = LastStubCamera();
  Sink sink;
  channel.SetCallbacks(&Sink::OnFrame, &Sink::OnStatus, &sink);
  ASSERT_EQ(channel.Start(), 0);

  camera->SendStatus(eWndMsg_Connected);
  camera->SendStatus(eWndMsg_StartWorking);
  EXPECT_EQ(sink.StatusCount(CPlaySet::kStatusRunning), 1u);

  // Motion reported twice in a row: each is "running", one alarm follows on the delivery thread.
  camera->SendStatus(eWndMsg_MotionDetect);
  ASSERT_TRUE(Eventually([&] { return sink.StatusCount(CPlaySet::kStatusMotionAlarm) == 1; }));
  camera->SendStatus(eWndMsg_MotionDetect);
  EXPECT_EQ(sink.StatusCount(CPlaySet::kStatusRunning), 3u);
  Sleep(300);
  EXPECT_EQ(sink.StatusCount(CPlaySet::kStatusMotionAlarm), 1u);

  // A failed connection stops the camera before the session hears of it.
  camera->SendStatus(eWndMsg_ConnectFail);
  EXPECT_EQ(sink.StatusCount(CPlaySet::kStatusConnectFailed), 1u);
  const std::vector<std::string> calls = camera->Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "Stop");
  EXPECT_TRUE(Eventually([&] { return !channel.DeliveryRunning(); }));
}

TEST(CSeriesChannel, AStopAndAStartKeepDeliveringFrames) {
  CPlaySet channel(StubCameras());
  StubCamera* camera = LastStubCamera();
  Sink sink;
  channel.SetCallbacks(&Sink::OnFrame, &Sink::OnStatus, &sink);
  ASSERT_EQ(channel.Start(), 0);
  ASSERT_EQ(channel.Stop(), 0);
  ASSERT_EQ(channel.Start(), 0);
  camera->SendFrame("after restart");
  ASSERT_TRUE(Eventually([&] { return sink.FrameCount() == 1; }));
  // A refused start leaves the delivery thread as it was.
  camera->startResult_ = -1;
  ASSERT_EQ(channel.Stop(), 0);
  EXPECT_TRUE(Eventually([&] { return !channel.DeliveryRunning(); }));
  EXPECT_EQ(channel.Start(), -1);
  EXPECT_FALSE(channel.DeliveryRunning());
}

TEST(CSeriesChannel, TheRateFollowsTheLastGapBetweenFrames) {
  CPlaySet channel(StubCameras());
  StubCamera* camera = LastStubCamera();
  ASSERT_EQ(channel.Start(), 0);
  const DWORD before = GetTickCount();
  camera->SendFrame("a");
  const DWORD between = GetTickCount();
  Sleep(80);
  const DWORD after = GetTickCount();
  camera->SendFrame("b");
  const DWORD end = GetTickCount();
  // The gap the channel measured lies between these two.
  const double shortest = after - between;
  const double longest = end - before;
  ASSERT_GT(shortest, 0);
  EXPECT_GE(channel.GetFrameRate(), 1000.0 / longest - 0.01);
  EXPECT_LE(channel.GetFrameRate(), 1000.0 / shortest + 0.01);
}

}  // namespace
