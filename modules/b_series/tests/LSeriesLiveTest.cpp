// The L-series build through Switchyard with a fake L camera: its login request, the live
// stream into a window, motion alarms, PTZ with the L codes, reconnection of a fallen stream,
// and the end of live video.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "LRoadFixture.h"
#include "ModuleChecks.h"
#include "support/TestWindow.h"

using ::testing::ElementsAre;
using module_checks::WaitForColour;
using testing_support::TestWindow;
using testing_support::WaitUntil;

namespace {

// Red is in the high byte here, the reverse of a Win32 COLORREF, in which 0xFF0000 would be blue.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

void Pause(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

}  // namespace

// The camera's request count is the witness: a refusal that raises it was the camera's answer, and
// one that leaves it alone was decided before anything was sent.
TEST_F(LRoad, LoginAsksTheLoginRequestAndRefusesUnusableAccountsUnsent) {
  EXPECT_GE(LogIn(), kFirstLoginHandle);
  ASSERT_EQ(camera_.HttpRequests().size(), 1u);
  EXPECT_EQ(camera_.HttpRequests()[0], "GET /login.cgi?user=admin&pwd=secret HTTP/1.1\r\n\r\n");

  // A wrong but well-formed password does cost a request, so the count goes from 1 to 2, and 2 is
  // the figure the unusable accounts below must leave as it is.
  EXPECT_EQ(LogIn("admin", "wrong"), 0u) << "the camera answers 401";
  EXPECT_EQ(camera_.HttpRequests().size(), 2u);

  // Texts that would end the request line, and an empty account, never reach the camera.
  const struct {
    const char* user;
    const char* password;
  } unusable[] = {{"", "secret"}, {"admin", "sec\r\nret"}, {"ad\nmin", "secret"}, {"admin\r", "secret"}};
  for (const auto& account : unusable) EXPECT_EQ(LogIn(account.user, account.password), 0u) << account.user;
  EXPECT_EQ(camera_.HttpRequests().size(), 2u);

  // Values are percent-encoded; the camera's answer names the account as it is.
  camera_.SetAccount("front desk", "p&ss=1");
  // The space becomes %20, & becomes %26 and = becomes %3D. A bare & would end the pwd value at
  // "p" and start another query parameter.
  EXPECT_GE(LogIn("front desk", "p&ss=1"), kFirstLoginHandle);
  EXPECT_EQ(camera_.HttpRequests().back(), "GET /login.cgi?user=front%20desk&pwd=p%26ss%3D1 HTTP/1.1\r\n\r\n");
}

TEST_F(LRoad, TheLiveStreamReachesTheWindowAndEventsCarryTheLetterL) {
  // Counted before StartLive, so that an equal count after Qiv_StopRealPlay shows that no thread
  // started in between has outlived the stop.
  const int before = module_checks::ModuleThreads("L_QivSDK.dll");
  camera_.SetFrameStyle(fakes::PlainStyle(kRed));
  TestWindow window(320, 240);
  const LoginHandle handle = StartLive(window.Handle(), 5);
  ASSERT_TRUE(WaitForColour(window.Handle(), kRed)) << std::hex << module_checks::MiddleColour(window.Handle());
  // A second colour in mid-stream shows that the window follows new pictures and does not just
  // keep the first one.
  camera_.SetFrameStyle(fakes::PlainStyle(kBlue));
  ASSERT_TRUE(WaitForColour(window.Handle(), kBlue));
  // Unlike the login request, this one carries no HTTP version after the path. Being the last
  // request recorded, it also shows that nothing else was asked for while the pictures ran.
  EXPECT_EQ(camera_.HttpRequests().back(),
            "GET /livestream.cgi?user=admin&pwd=secret&streamid=3&audio=0&filename=\r\n\r\n");
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 1));
  // The rate starts at 0, so the check for a positive rate passes only if the call has written
  // one.
  int rate = 0, second = -1;
  EXPECT_EQ(Qiv_GetPlayRate(handle, &rate, &second), 1);
  EXPECT_GT(rate, 0);

  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
  // Compared at once, without waiting: the threads have to be gone by the time Qiv_StopRealPlay
  // returns. The camera's view of the closed stream is polled for instead.
  EXPECT_EQ(module_checks::ModuleThreads("L_QivSDK.dll"), before);
  EXPECT_TRUE(WaitUntil([&] { return camera_.OpenStreams(fakes::Channel::kVideo) == 0; }));
  const std::vector<EventEntry> events = log_.Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back().code, DEV_EVENT_VIDEO_STOPPED);
  // The channel is the 5 given to StartLive, and it must be on every event from the start to the
  // stop, not just on the first.
  for (const EventEntry& event : events) {
    EXPECT_EQ(event.letter, 'L');
    EXPECT_EQ(event.channel, 5);
    EXPECT_EQ(event.value, 4);
  }
}

TEST_F(LRoad, EveryMotionPacketIsAnAlarmAndOtherPacketsAreSkipped) {
  camera_.SetFrameStyle(fakes::PlainStyle(kRed));
  TestWindow window(160, 120);
  StartLive(window.Handle(), 9);
  ASSERT_TRUE(WaitForColour(window.Handle(), kRed));

  camera_.SendMotionAlarm();
  camera_.SendMotionAlarm();  // at once: no debounce in this build
  camera_.SendPacket(7, std::string(100, 'x'));
  ASSERT_TRUE(WaitUntil([&] { return log_.Alarms().size() == 2; }));
  // The wait above ends as soon as two alarms are in, which may be before the type 7 packet has
  // been handled. The pause gives a wrong third alarm time to appear before the second count.
  Pause(std::chrono::milliseconds(300));
  ASSERT_EQ(log_.Alarms().size(), 2u);
  for (const AlarmEntry& alarm : log_.Alarms()) {
    EXPECT_EQ(alarm.letter, 'L');
    EXPECT_EQ(alarm.channel, 9);
    EXPECT_EQ(alarm.type, DEV_ALARM_MOTION);
    EXPECT_EQ(alarm.data, nullptr);
  }
  // The skipped packet did not upset the stream.
  camera_.SetFrameStyle(fakes::PlainStyle(kBlue));
  EXPECT_TRUE(WaitForColour(window.Handle(), kBlue));
}

TEST_F(LRoad, PtzGoesOutWithTheLCodes) {
  TestWindow window(160, 120);
  const LoginHandle handle = StartLive(window.Handle());
  // The stream's own request is recorded in the same list as the PTZ requests. Waiting until video
  // runs keeps it from arriving in the middle of a case and upsetting the count.
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 1));
  const struct {
    const char* what;
    std::function<int(LoginHandle)> call;
    int result;
    const char* query;  // null: nothing may reach the camera
  } cases[] = {
      {"up", [](LoginHandle h) { return Qiv_PTZControl(h, 1, 63); }, 1, "command=0&onestep=1"},
      {"stop", [](LoginHandle h) { return Qiv_PTZControl(h, 0, 63); }, 1, nullptr},
      {"down", [](LoginHandle h) { return Qiv_PTZControl(h, 2, 63); }, 1, "command=2&onestep=1"},
      {"left", [](LoginHandle h) { return Qiv_PTZControl(h, 3, 63); }, 1, "command=4&onestep=1"},
      {"right", [](LoginHandle h) { return Qiv_PTZControl(h, 4, 63); }, 1, "command=6&onestep=1"},
      {"home", [](LoginHandle h) { return Qiv_PTZControl(h, 13, 63); }, 1, "command=25&onestep=0"},
      {"patrol on", [](LoginHandle h) { return Qiv_PTZControl(h, 14, 63); }, 1, "command=26&onestep=0"},
      {"patrol off", [](LoginHandle h) { return Qiv_PTZControl(h, 15, 63); }, 1, "command=28&onestep=0"},
      {"command 16", [](LoginHandle h) { return Qiv_PTZControl(h, 16, 63); }, 1, "command=94&onestep=1"},
      {"go to preset 3", [](LoginHandle h) { return Qiv_PTZPreset(h, 12309, 3); }, 1, "command=32&onestep=1"},
      {"set preset 3", [](LoginHandle h) { return Qiv_PTZPreset(h, 12310, 3); }, 1, "command=33&onestep=1"},
  };
  // Each case compares the request list before and after a single call, so the cases can share one
  // login and one live stream.
  for (const auto& c : cases) {
    const size_t before = camera_.HttpRequests().size();
    // Only the sign of the result matters: a return of 5 would match an expected 1, while 0 or a
    // negative value would not.
    EXPECT_EQ(c.call(handle) > 0, c.result > 0) << c.what;
    const std::vector<std::string> requests = camera_.HttpRequests();
    // Stop reports success although it sends nothing. The moves in this table go out with
    // onestep=1, and no request follows to end them.
    if (!c.query) {
      EXPECT_EQ(requests.size(), before) << c.what;
      continue;
    }
    // This must end the test on a mismatch: with no new request, back() would be the request of an
    // earlier case. There is no wait either, so the request has to be at the camera when the call
    // returns.
    ASSERT_EQ(requests.size(), before + 1) << c.what;
    EXPECT_EQ(requests.back(),
              std::string("GET /decoder_control.cgi?") + c.query + "&sit=&user=admin&pwd=secret\r\n\r\n")
        << c.what;
  }
}

TEST_F(LRoad, AFallenStreamIsAskedForAgainAndPicturesComeBack) {
  camera_.SetFrameStyle(fakes::PlainStyle(kRed));
  TestWindow window(160, 120);
  StartLive(window.Handle());
  ASSERT_TRUE(WaitForColour(window.Handle(), kRed));
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 1));

  // A busy machine may have reconnected on its own already: one more open than before the drop.
  const int opens = camera_.LiveStreamOpens();
  camera_.DropStreams();
  ASSERT_TRUE(WaitUntil([&] { return camera_.LiveStreamOpens() > opens; }));
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_RECONNECTING, 1));
  // The window may still show the last red picture from before the drop, so only a new colour
  // proves that pictures have come back.
  camera_.SetFrameStyle(fakes::PlainStyle(kBlue));
  EXPECT_TRUE(WaitForColour(window.Handle(), kBlue));
  // The log already holds a running event from the first start, so a count would pass too early.
  // The last event has to be the running one, after the reconnecting reports.
  EXPECT_TRUE(WaitUntil([&] { return log_.Events().back().code == DEV_EVENT_VIDEO_RUNNING; }));
}

TEST_F(LRoad, AReconnectThatFindsNoCameraIsNeverReportedAsRunning) {
  // A camera of the test's own, on the heap, can be destroyed while the login handle is still in
  // use. The fixture's camera_ would stay up until the test ends.
  auto gone = std::make_unique<fakes::FakeLCamera>();
  const LoginHandle handle = Qiv_Login('L', "127.0.0.1", "admin", "secret", gone->Port(), nullptr);
  ASSERT_GE(handle, kFirstLoginHandle);
  ASSERT_EQ(Qiv_SetEventCallBack(handle, 2, &CallbackLog::OnEvent, &log_), 1);
  TestWindow window(160, 120);
  ASSERT_EQ(Qiv_RealPlay(handle, window.Handle()), 1);
  // A start reports video running three times while pictures come; all three are in.
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 3));
  const size_t running = log_.CountOf(DEV_EVENT_VIDEO_RUNNING);

  gone.reset();  // nothing listens on the camera's port any more
  // Each attempt reports reconnecting when it starts and again when it fails.
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_RECONNECTING, 4, 40000));
  // Four reconnecting reports are two attempts at two reports each, so at least one attempt has
  // failed completely by now. The running count must still be the one taken before the camera
  // went.
  EXPECT_EQ(log_.CountOf(DEV_EVENT_VIDEO_RUNNING), running);
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}

TEST_F(LRoad, StoppingSendsTheStopNoticeOnTheSoundStreamAndClosesBoth) {
  TestWindow window(160, 120);
  const LoginHandle handle = StartLive(window.Handle());
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 1));
  ASSERT_EQ(Qiv_SetMute(handle, 0, 1), 0);
  // The stop notice travels on the sound stream, so that stream has to be open at the camera
  // before the stop, or there would be nothing to carry it.
  ASSERT_TRUE(WaitUntil([&] { return camera_.OpenStreams(fakes::Channel::kSound) == 1; }));

  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
  EXPECT_TRUE(WaitUntil([&] { return camera_.SoundStreamOps().size() == 1; }));
  // ElementsAre also checks the number of elements: exactly one operation, 6, may have arrived.
  EXPECT_THAT(camera_.SoundStreamOps(), ElementsAre(6));
  EXPECT_TRUE(WaitUntil([&] {
    return camera_.OpenStreams(fakes::Channel::kVideo) == 0 && camera_.OpenStreams(fakes::Channel::kSound) == 0;
  }));
}
