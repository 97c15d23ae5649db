// Login, live pictures in a window, the events around them and the end of live video, as a
// client of Switchyard sees them with a fake B-series camera.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "LiveRoadFixture.h"
#include "support/TestWindow.h"

using ::testing::ElementsAre;
using testing_support::TestWindow;
using testing_support::WaitUntil;

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;

}  // namespace

TEST_F(LiveRoad, LoginTakesTheRightAccountOnlyAndFailedHandlesFailLater) {
  const LoginHandle good = LogIn(camera_);
  EXPECT_GE(good, kFirstLoginHandle);
  ASSERT_FALSE(camera_.HttpRequests().empty());
  EXPECT_EQ(camera_.HttpRequests().back(), "GET /get_camera_params.cgi?user=admin&pwd=secret HTTP/1.1\r\n\r\n");
  // Callbacks are the module object's own: they are set now, before the failing logins.
  ASSERT_EQ(Qiv_SetEventCallBack(good, 1, &CallbackLog::OnEvent, &log_), 1);

  EXPECT_EQ(LogIn(camera_, "admin", "wrong"), 0u);
  EXPECT_EQ(camera_.HttpRequests().back(), "GET /get_camera_params.cgi?user=admin&pwd=wrong HTTP/1.1\r\n\r\n");
  // A session that never had a handle had no callback: the refusal reaches nobody.
  EXPECT_EQ(log_.Total(), 0u);

  // Nothing listens on a port the camera just gave up.
  unsigned short deadPort;
  {
    fakes::FakeBCamera gone;
    deadPort = gone.Port();
  }
  EXPECT_EQ(Qiv_Login('B', "127.0.0.1", "admin", "secret", deadPort, nullptr), 0u);
  EXPECT_EQ(Qiv_Login('B', "", "admin", "secret", camera_.Port(), nullptr), 0u);

  // Handles the module never issued fail cleanly.
  TestWindow window(160, 120);
  EXPECT_EQ(Qiv_RealPlay(good + 1000, window.Handle()), 0);
  EXPECT_EQ(Qiv_StopRealPlay(good + 1000), 0);
}

TEST_F(LiveRoad, ThePictureReachesTheWindowAndFollowsTheCamera) {
  camera_.SetFrameStyle(fakes::PlainStyle(kRed));
  TestWindow window(320, 240);
  const LoginHandle handle = StartLive(camera_, window.Handle());
  ASSERT_TRUE(WaitForColour(window.Handle(), kRed)) << std::hex << MiddleColour(window.Handle());
  camera_.SetFrameStyle(fakes::PlainStyle(kBlue));
  ASSERT_TRUE(WaitForColour(window.Handle(), kBlue)) << std::hex << MiddleColour(window.Handle());

  // A 640x480 picture stretched into 320x240: a bar on the camera's left edge lands on the
  // window's left edge.
  fakes::FrameStyle barred = fakes::PlainStyle(kBlue);
  barred.bar = kGreen;
  barred.barWidth = 160;
  barred.steps = 1;
  camera_.SetFrameStyle(barred);
  uint32_t left = 0, right = 0;
  ASSERT_TRUE(WaitUntil([&] {
    const testing_support::Capture capture = testing_support::CaptureWindow(window.Handle());
    left = capture.MeanOf(10, 100, 70, 200);
    right = capture.MeanOf(100, 100, 310, 200);
    return LooksLike(left, kGreen) && LooksLike(right, kBlue);
  })) << std::hex << left << " " << right;

  int rate = -1, second = -1;
  EXPECT_EQ(Qiv_GetPlayRate(handle, &rate, &second), 1);
  EXPECT_GT(rate, 0);
  EXPECT_EQ(second, 0);
  int state = -1;
  EXPECT_EQ(Qiv_GetState(handle, 1, &state), 1);
  EXPECT_EQ(state, 1);  // not recording
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}

TEST_F(LiveRoad, EventsRunFromVideoRunningToVideoStopped) {
  TestWindow window(160, 120);
  const LoginHandle handle = StartLive(camera_, window.Handle(), 5);
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 1));
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);

  const std::vector<EventEntry> events = log_.Events();
  ASSERT_GE(events.size(), 2u);
  for (size_t i = 0; i + 1 < events.size(); ++i) EXPECT_EQ(events[i].code, DEV_EVENT_VIDEO_RUNNING) << i;
  EXPECT_EQ(events.back().code, DEV_EVENT_VIDEO_STOPPED);
  for (const EventEntry& event : events) {
    EXPECT_EQ(event.letter, 'B');
    EXPECT_EQ(event.channel, 5);
    EXPECT_EQ(event.value, 4);
    EXPECT_EQ(event.tag, "EVTH");
    EXPECT_EQ(event.recordCode, event.code);
  }
}

TEST_F(LiveRoad, RealPlayWithoutAWindowReportsConnectFailed) {
  const LoginHandle handle = LogIn(camera_);
  ASSERT_EQ(Qiv_SetEventCallBack(handle, 3, &CallbackLog::OnEvent, &log_), 1);
  EXPECT_EQ(Qiv_RealPlay(handle, nullptr), 0);
  EXPECT_THAT(log_.EventCodes(), ElementsAre(DEV_EVENT_CONNECT_FAILED));
  EXPECT_EQ(camera_.OpenConnections(fakes::Channel::kCommand), 0);
}

// A camera that takes the connection and then says nothing is refused once the reply wait ends.
TEST_F(LiveRoad, ACameraThatNeverAnswersTheLoginIsRefused) {
  const LoginHandle handle = LogIn(camera_);
  ASSERT_GE(handle, kFirstLoginHandle);
  camera_.SetSilent(true);
  TestWindow window(160, 120);
  EXPECT_EQ(Qiv_RealPlay(handle, window.Handle()), 0);
  std::vector<uint16_t> ops = camera_.CommandOps();
  ops.erase(std::remove(ops.begin(), ops.end(), 255), ops.end());  // keepalives may come at any time
  EXPECT_EQ(ops, std::vector<uint16_t>{0}) << "nothing after the unanswered op 0";
}

// The module's clock at its real pace: the reply waits are the production ones.
class RealPaceLiveRoad : public LiveRoad {
 protected:
  RealPaceLiveRoad() : LiveRoad(1) {}
};

// A PC starting a whole wall of cameras while it is busy can hear a healthy camera's answer
// later than a quiet one would: such a camera still starts.
TEST_F(RealPaceLiveRoad, ACameraThatAnswersTheLoginLateStillStarts) {
  const LoginHandle handle = LogIn(camera_);
  ASSERT_GE(handle, kFirstLoginHandle);
  ASSERT_EQ(Qiv_SetEventCallBack(handle, 3, &CallbackLog::OnEvent, &log_), 1);
  camera_.DelayNextReply(7000);
  TestWindow window(160, 120);
  EXPECT_EQ(Qiv_RealPlay(handle, window.Handle()), 1);
  EXPECT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 1));
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}

TEST_F(LiveRoad, StopRealPlayEndsEveryThreadAndEveryCallback) {
  const int before = ModuleThreads();
  ASSERT_GE(before, 1);  // the library's keepalive thread
  TestWindow window(160, 120);
  const LoginHandle handle = StartLive(camera_, window.Handle());
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 1));
  EXPECT_GT(ModuleThreads(), before);

  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
  const size_t delivered = log_.Total();
  EXPECT_EQ(ModuleThreads(), before);
  // The camera goes on talking: nothing reaches the client any more.
  camera_.SendAlarm(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(log_.Total(), delivered);
  EXPECT_TRUE(WaitUntil([&] {
    return camera_.OpenConnections(fakes::Channel::kCommand) == 0 && camera_.OpenConnections(fakes::Channel::kVideo) == 0;
  }));
  ASSERT_FALSE(camera_.CommandOps().empty());
  EXPECT_EQ(camera_.CommandOps().back(), 6);

  // The stopped session is logged out; its handle still answers for the closed login, until a
  // new login takes the session over.
  EXPECT_EQ(Qiv_Logout(handle), 1);
  const LoginHandle next = LogIn(camera_);
  EXPECT_GE(next, kFirstLoginHandle);
  EXPECT_NE(next, handle);
  EXPECT_EQ(Qiv_Logout(handle), 0);
  EXPECT_EQ(Qiv_RealPlay(handle, window.Handle()), 0);
}

TEST_F(LiveRoad, CallsWithALoggedOutHandleLeaveNothingForTheNextLogin) {
  const LoginHandle closed = LogIn(camera_);
  ASSERT_EQ(Qiv_Logout(closed), 1);
  ASSERT_EQ(Qiv_SetEventCallBack(closed, 1, &CallbackLog::OnEvent, &log_), 1);

  camera_.SetFrameStyle(fakes::PlainStyle(kGreen));
  const LoginHandle next = LogIn(camera_);
  ASSERT_GE(next, kFirstLoginHandle);
  TestWindow window(160, 120);
  ASSERT_EQ(Qiv_RealPlay(next, window.Handle()), 1);
  ASSERT_TRUE(WaitForColour(window.Handle(), kGreen));
  EXPECT_EQ(log_.Total(), 0u) << "the new login registered no callback";
  EXPECT_EQ(Qiv_StopRealPlay(next), 1);
}

TEST_F(LiveRoad, TheFactoryMakesIndependentObjectsAndStartsOneKeepaliveThread) {
  auto create = reinterpret_cast<CreateModuleInstanceFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("B_QivSDK.dll"), "CreateModuleInstance")));
  ASSERT_NE(create, nullptr);
  CDeviceModule* first = nullptr;
  CDeviceModule* second = nullptr;
  EXPECT_EQ(create(&first), 1);
  EXPECT_EQ(create(&second), 1);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  CDeviceModule* const kept = first;
  EXPECT_EQ(create(&first), 0);
  EXPECT_EQ(first, kept);
  // Qiv_Init made the library's first object already: still the one keepalive thread.
  EXPECT_EQ(ModuleThreads(), 1);
  EXPECT_STREQ(first->GetErrorMsg(0), "");
  EXPECT_EQ(first->Init(nullptr, 0, 0, nullptr), 0);
}
