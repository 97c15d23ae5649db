// The wall with the B-series module against the fake B-series camera: the live picture in its
// cell, a motion alarm that snaps and logs once within its hold, the record button's file, the
// picture rate the window shows, and a dropped video that reconnects.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "b_camera/FakeBCamera.h"
#include "WallHost.h"
#include "devices/schedules/CSchTime.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "settings/SystemSettings.h"
#include "support/TempDir.h"
#include "support/WindowCapture.h"
#include "wall/alarms/CAlarmLogWriter.h"

namespace wall_test {
namespace {

using testing_support::FilesMatching;

bool ShowsPicture(CVideoPane* pane) {
  const testing_support::Capture picture = testing_support::CaptureWindow(pane->SurfaceWindow());
  return picture.width > 0 && picture.MeanOf(0, 0, picture.width, picture.height) != 0;
}

class WallCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host_.Ready());
    ASSERT_TRUE(camera_.Listening());
    unsigned char rates[4] = {3, 6, 10, 0};
    char address[] = "239.255.255.250";
    CTRXM_SDKSet::Init(address, 8002, 10, rates);
    device_ = host_.Devices().Add("gate", 'B', "127.0.0.1", camera_.Port());
    pane_ = host_.StartDevice(device_);
    ASSERT_TRUE(pane_ && pane_->m_playing) << host_.Boxes();
  }
  void TearDown() override {
    host_.Destroy();
    CTRXM_SDKSet::Cleanup(0);
  }

  fakes::FakeBCamera camera_;
  WallHost host_{"B", "B_QivSDK.dll", 4, 640, 480};
  _stDEVINFO* device_ = nullptr;
  CVideoPane* pane_ = nullptr;
};

TEST_F(WallCameraTest, TheLivePictureShowsInItsCell) {
  EXPECT_TRUE(host_.WaitFor([&] { return ShowsPicture(pane_); }));
  EXPECT_EQ(pane_->GetState(), CVideoPane::kPlaying);
}

TEST_F(WallCameraTest, AMotionAlarmUnderItsScheduleSnapsAndLogsOnceWithinTheHold) {
  CSchTime always;
  always.SetTriggers(CSchTime::kTriggerMotion);
  always.SetActions(CSchTime::kActionSnapshot);
  always.SetAllTime(1);
  ASSERT_EQ(always.GetActions(), 0x4A);
  ASSERT_TRUE(CPublicSet::InsertSchData("always", always.AsDouble(), 1));
  std::snprintf(device_->alarmSchedules, sizeof device_->alarmSchedules, "%s", "always:");
  g_alarmHoldTime = 60;
  g_settings.sch_alaCFreq = 1;
  const std::string snaps = host_.Folder() + "\\Snap\\gate\\";
  // An alarm snapshot is the last picture the module received: an alarm before the first one
  // has nothing to snap.
  ASSERT_TRUE(host_.WaitFor([&] { return ShowsPicture(pane_); }));
  camera_.SendAlarm(1);
  // The log line is queued once the capture has returned: the file is whole by then (its name
  // shows up while the module still writes it).
  const CString log = CAlarmLogWriter::LogPath();
  ASSERT_TRUE(host_.WaitFor([&] { return CPublicSet::GetDbCount("gate", log) == 1; }));
  ASSERT_EQ(FilesMatching(snaps + "A*_1.jpg").size(), 1u);
  const std::string name = FilesMatching(snaps + "A*_1.jpg")[0];
  const std::string picture = ReadText(snaps + name);
  ASSERT_GT(picture.size(), 100u);
  EXPECT_EQ(picture.substr(0, 2), "\xFF\xD8") << "a JPEG picture";
  const std::string line = CPublicSet::GetValueIndex("gate", 1, log);
  EXPECT_NE(line.find("capDoc=" + name + ";,recDoc=,"), std::string::npos) << line;
  EXPECT_NE(line.find("proce_type=2,"), std::string::npos) << line;
  // The module lets one alarm through every two seconds; the client's hold swallows the next.
  Sleep(2500);
  camera_.SendAlarm(1);
  Sleep(7000);
  testing_support::PumpPending();
  EXPECT_EQ(FilesMatching(snaps + "A*.jpg").size(), 1u);
  EXPECT_EQ(CPublicSet::GetDbCount("gate", log), 1);
}

TEST_F(WallCameraTest, TheRecordButtonWritesAFileAndShowsTheRecordingIcon) {
  RECT bar;
  pane_->GetRegionBox(2, bar);
  const LPARAM onRecord = MAKELPARAM(bar.right - 10, bar.top + 8);
  SendMessageA(host_.ViewWindow(), WM_LBUTTONDOWN, MK_LBUTTON, onRecord);
  SendMessageA(host_.ViewWindow(), WM_LBUTTONUP, 0, onRecord);
  EXPECT_EQ(pane_->IsRecording(), 1);
  EXPECT_EQ(pane_->m_recordKind, CVideoPane::kManualRecord);
  Sleep(3000);
  SendMessageA(host_.ViewWindow(), WM_LBUTTONDOWN, MK_LBUTTON, onRecord);
  SendMessageA(host_.ViewWindow(), WM_LBUTTONUP, 0, onRecord);
  EXPECT_EQ(pane_->IsRecording(), 0);
  const std::string folder = host_.Folder() + "\\Record\\gate\\";
  std::vector<std::string> files;
  ASSERT_TRUE(host_.WaitFor([&] { return (files = FilesMatching(folder + "M*.avi")).size() == 1; })) << folder;
  const std::string avi = ReadText(folder + files[0]);
  ASSERT_GT(avi.size(), 1000u);
  EXPECT_EQ(avi.substr(0, 4), "RIFF");
  EXPECT_EQ(avi.substr(8, 4), "AVI ");
}

// The rate the window shows: the module's own pictures per second, not that again divided by
// the status thread's two seconds. One reading is the last gap between two pictures, so a busy
// machine moves it about: three readings in a row near the camera's rate settle it.
TEST_F(WallCameraTest, TheWindowShowsThePictureRateTheModuleMeasured) {
  struct Case {
    int rate;
    double low, high;
  } const cases[] = {{10, 7.0, 15.0}, {25, 17.0, 42.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    camera_.SetFrameRate(c.rate);
    std::vector<double> readings;
    DWORD lastReading = 0;
    const bool settled = host_.WaitFor(
        [&] {
          if (lastReading && GetTickCount() - lastReading < 2100) return false;
          double shown = -1;
          if (std::sscanf(pane_->GetStatusText(), "FR: %lfFPS", &shown) != 1) return false;
          lastReading = GetTickCount();
          readings.push_back(shown);
          const size_t n = readings.size();
          if (n < 3) return false;
          for (size_t i = n - 3; i < n; ++i) {
            if (readings[i] < c.low || readings[i] > c.high) return false;
          }
          return true;
        },
        120000);
    std::string seen;
    for (double r : readings) seen += " " + std::to_string(r);
    EXPECT_TRUE(settled) << "readings:" << seen;
  }
}

TEST_F(WallCameraTest, ADroppedVideoShowsReconnectingAndThenPlaysAgain) {
  camera_.DropVideo();
  ASSERT_TRUE(host_.WaitFor([&] { return pane_->GetState() == CVideoPane::kReconnecting; }));
  pane_->UpdateStateText();
  EXPECT_STREQ(pane_->GetStatusText(), "Reconnecting...");
  ASSERT_TRUE(host_.WaitFor([&] { return pane_->GetState() == CVideoPane::kPlaying; }, 60000));
  EXPECT_TRUE(pane_->m_playing);
}

}  // namespace
}  // namespace wall_test
