// Alarms from the camera's command channel and the link's own reconnection, with the module's
// protocol clock running ten times faster (one module second is 100 ms).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "LiveRoadFixture.h"
#include "support/TestWindow.h"
#include "support/WindowCapture.h"

using ::testing::ElementsAre;
using testing_support::TestWindow;
using testing_support::WaitUntil;

namespace {

// Two alarms sent back to back fall into one module second; 400 ms is four.
constexpr auto kPastDebounce = std::chrono::milliseconds(400);

std::vector<int> AlarmTypes(const CallbackLog& log) {
  std::vector<int> types;
  for (const AlarmEntry& alarm : log.Alarms()) types.push_back(alarm.type);
  return types;
}

void Pause(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

}  // namespace

// The debounce at its real two seconds: scaled down to a fifth of a second it is shorter than a
// busy machine may take between handling two alarms that came together.
class RealPaceAlarms : public LiveRoad {
 protected:
  RealPaceAlarms() : LiveRoad(1) {}
  static constexpr auto kPastRealDebounce = std::chrono::milliseconds(2500);
};

TEST_F(RealPaceAlarms, CameraAlarmsArriveAsAlarmBlocksWithinTheDebounce) {
  TestWindow window(160, 120);
  StartLive(camera_, window.Handle(), 9);
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 1));

  camera_.SendAlarms({1, 2});  // the second within two seconds of the first: swallowed
  ASSERT_TRUE(WaitUntil([&] { return log_.Alarms().size() == 1; }));
  Pause(kPastRealDebounce);
  camera_.SendAlarm(2);
  ASSERT_TRUE(WaitUntil([&] { return log_.Alarms().size() == 2; }));
  Pause(kPastRealDebounce);
  camera_.SendAlarm(3);
  ASSERT_TRUE(WaitUntil([&] { return log_.Alarms().size() == 3; }));
  Pause(kPastRealDebounce);
  camera_.SendAlarm(7);  // not an alarm kind
  Pause(kPastRealDebounce);

  EXPECT_THAT(AlarmTypes(log_), ElementsAre(DEV_ALARM_MOTION, DEV_ALARM_INPUT, DEV_ALARM_OTHER));
  for (const AlarmEntry& alarm : log_.Alarms()) {
    EXPECT_EQ(alarm.letter, 'B');
    EXPECT_EQ(alarm.channel, 9);
    EXPECT_EQ(alarm.data, nullptr);
    EXPECT_EQ(alarm.length, 0);
    EXPECT_EQ(alarm.blockUser, &log_);
  }
}

TEST_F(LiveRoad, OneCamerasAlarmNeverHidesAnothers) {
  fakes::FakeBCamera second;
  TestWindow window(160, 120);
  TestWindow otherWindow(160, 120);
  StartLive(camera_, window.Handle(), 1);
  StartLive(second, otherWindow.Handle(), 2);
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 2));

  camera_.SendAlarm(1);
  second.SendAlarm(1);
  ASSERT_TRUE(WaitUntil([&] { return log_.Alarms().size() >= 2; }));
  Pause(kPastDebounce);
  std::vector<int> channels;
  for (const AlarmEntry& alarm : log_.Alarms()) channels.push_back(alarm.channel);
  std::sort(channels.begin(), channels.end());
  EXPECT_THAT(channels, ElementsAre(1, 2));
}

TEST_F(LiveRoad, ReconnectsByItselfWhenTheVideoConnectionDrops) {
  fakes::FrameStyle style;
  style.background = 0xFF0000;
  camera_.SetFrameStyle(style);
  TestWindow window(160, 120);
  StartLive(camera_, window.Handle());
  ASSERT_TRUE(WaitForColour(window.Handle(), 0xFF0000));
  // A start reports video running up to three times; after the third nothing else comes.
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 3));
  Pause(kPastDebounce);
  const size_t before = log_.Events().size();

  const int opens = camera_.VideoOpens();
  camera_.DropVideo();
  ASSERT_TRUE(WaitUntil([&] { return camera_.VideoOpens() > opens; }));
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_RECONNECTING, 1));
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<EventEntry> events = log_.Events();
    return events.size() > before + 1 && events.back().code == DEV_EVENT_VIDEO_RUNNING;
  }));
  const std::vector<EventEntry> events = log_.Events();
  EXPECT_EQ(events[before].code, DEV_EVENT_RECONNECTING);
  // The command channel logged in again: a second op 0 after the first login's op 4.
  const std::vector<uint16_t> ops = camera_.CommandOps();
  EXPECT_GE(std::count(ops.begin(), ops.end(), 0), 2);

  style.background = 0x0000FF;
  camera_.SetFrameStyle(style);
  EXPECT_TRUE(WaitForColour(window.Handle(), 0x0000FF));
}

TEST_F(LiveRoad, KeepsTryingWhileTheCameraIsSilentAndRecoversWhenItAnswers) {
  TestWindow window(160, 120);
  const LoginHandle handle = StartLive(camera_, window.Handle());
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 1));

  camera_.SetSilent(true);
  // Each attempt reports reconnecting; a failed one reports it again.
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_RECONNECTING, 3, 40000));
  const size_t running = log_.CountOf(DEV_EVENT_VIDEO_RUNNING);
  camera_.SetSilent(false);
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, running + 1, 40000));
  EXPECT_EQ(log_.Events().back().code, DEV_EVENT_VIDEO_RUNNING);
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}

// While the camera stays away the window keeps the last picture, shown once: it is not decoded
// and drawn again and again for as long as the link reconnects (what the window paints itself
// meanwhile stays).
TEST_F(LiveRoad, AReconnectingSessionShowsItsLastPictureOnce) {
  fakes::FrameStyle style;
  style.background = 0xFF0000;
  camera_.SetFrameStyle(style);
  std::atomic<bool> cover{false};
  TestWindow window(160, 120, [&](HDC dc) {
    if (!cover) return;
    RECT all{0, 0, 160, 120};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &all, green);
    DeleteObject(green);
  });
  StartLive(camera_, window.Handle());
  ASSERT_TRUE(WaitForColour(window.Handle(), 0xFF0000));

  camera_.SetSilent(true);
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_RECONNECTING, 1, 40000));
  Pause(std::chrono::milliseconds(1000));  // the link has asked for its redraw many times by now
  cover = true;
  window.Redraw();
  ASSERT_TRUE(WaitForColour(window.Handle(), 0x00FF00, 5000));
  Pause(std::chrono::milliseconds(1500));
  EXPECT_TRUE(LooksLike(testing_support::MiddleColour(window.Handle()), 0x00FF00));
}

// A camera that has gone away is tried as the pacing allows and no more often: at the default
// pacing of 5, an attempt about every six module seconds (thirty failed reads) plus the two the
// attempt gives the old connection's reader. The link sleeps between attempts.
TEST_F(LiveRoad, AGoneCameraIsTriedOnlyAsOftenAsThePacingAllows) {
  TestWindow window(160, 120);
  StartLive(camera_, window.Handle());
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 1));
  camera_.Stop();
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_RECONNECTING, 1, 20000));
  const size_t first = log_.CountOf(DEV_EVENT_RECONNECTING);
  Pause(std::chrono::milliseconds(6000));  // sixty module seconds: about seven attempts
  // Each attempt reports its start and its failure.
  const size_t attempts = (log_.CountOf(DEV_EVENT_RECONNECTING) - first) / 2;
  EXPECT_GE(attempts, 2u);
  EXPECT_LE(attempts, 10u);
}

TEST_F(LiveRoad, ReconnectPacingSetBeforeRealPlayReachesTheLink) {
  const LoginHandle handle = LogIn(camera_);
  // Pacing 0: the link never reconnects.
  EXPECT_EQ(Qiv_SetReconnect(handle, 0), 1);
  ASSERT_EQ(Qiv_SetEventCallBack(handle, 4, &CallbackLog::OnEvent, &log_), 1);
  TestWindow window(160, 120);
  ASSERT_EQ(Qiv_RealPlay(handle, window.Handle()), 1);
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_VIDEO_RUNNING, 1));

  camera_.DropVideo();
  Pause(std::chrono::milliseconds(1500));
  EXPECT_EQ(log_.CountOf(DEV_EVENT_RECONNECTING), 0u);
  EXPECT_EQ(camera_.VideoOpens(), 1);
}
