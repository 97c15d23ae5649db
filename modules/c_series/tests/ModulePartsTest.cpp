// The module's operations in this process, on stub cameras: the road from login to live video
// and its events, snapshots, the settings that go through the camera SDK, and recordings.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "AviReader.h"
#include "LastJpegFrame.h"
#include "ModuleFixture.h"
#include "SessionList.h"
#include "b_camera/FramePainter.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

namespace {

using cseries::CRtspCameraModule;

// Nothing listens here: the web requests that precede settings fail at once.
constexpr unsigned short kSilentPort = 9;

// Shared ground for the module tests: one module object, a log for its callbacks and a real window
// to play into. camera_ stays null until LiveSession has run, so tests that log in by themselves
// keep their own pointer.
class CSeriesModule : public ::testing::Test {
 protected:
  // Must come before the first login, because a session gets its camera when it is made, not when
  // live video starts.
  void SetUp() override { cseries::UseSessionCameras(StubCameras()); }

  // Brings a session to running live video with both callbacks linked, in the order the tests rely
  // on: callbacks before RealPlay, so that no event of the start is missed. The checks are EXPECT,
  // since gtest's ASSERT returns void and does not compile in a function with a result.
  LoginHandle LiveSession(const char* password = "se&cret") {
    const LoginHandle handle = module_.Login("127.0.0.1", "admin", password, kSilentPort, nullptr);
    EXPECT_GE(handle, kFirstLoginHandle);
    // Taken straight after the login, while the newest stub camera is still the one of this
    // session.
    camera_ = LastStubCamera();
    EXPECT_EQ(module_.SetEventCallBack(handle, 7, &CBlockLog::OnEvent, &log_), 1);
    EXPECT_EQ(module_.SetMessageCallBack(handle, 7, &CBlockLog::OnAlarm, &log_), 1);
    EXPECT_EQ(module_.RealPlay(handle, window_.Handle()), 1);
    return handle;
  }

  CRtspCameraModule module_;
  CBlockLog log_;
  testing_support::TestWindow window_{320, 240};
  StubCamera* camera_ = nullptr;
  testing_support::TempDir folder_;
};

TEST_F(CSeriesModule, LiveVideoOpensTheCameraWithTheLoginAndReportsItsStatus) {
  const LoginHandle handle = module_.Login("127.0.0.1", "admin", "se&cret", 554, nullptr);
  ASSERT_GE(handle, kFirstLoginHandle);
  StubCamera* camera = LastStubCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->Calls().empty());  // the login does not contact the camera

  ASSERT_EQ(module_.SetEventCallBack(handle, 7, &CBlockLog::OnEvent, &log_), 1);
  ASSERT_EQ(module_.SetMessageCallBack(handle, 7, &CBlockLog::OnAlarm, &log_), 1);
  ASSERT_EQ(module_.RealPlay(handle, window_.Handle()), 1);
  EXPECT_EQ(camera->Window(), window_.Handle());
  // The exact list shows that RealPlay opens the camera before it starts it and calls each of them
  // once.
  EXPECT_EQ(camera->Calls(), (std::vector<std::string>{"Open", "Start"}));
  const CameraConnectInfo info = camera->LastOpen();
  EXPECT_STREQ(info.host, "127.0.0.1");
  EXPECT_EQ(info.port, 554);
  EXPECT_STREQ(info.user, "admin");
  EXPECT_STREQ(info.password, "se&cret");
  EXPECT_EQ(info.bDisableStream, 0);

  camera->SendStatus(eWndMsg_Connected);
  camera->SendStatus(eWndMsg_MotionDetect);
  // The alarm arrives on the channel's delivery thread and has to be awaited, while the status
  // events are logged before SendStatus returns and can be compared without waiting.
  ASSERT_TRUE(log_.WaitForAlarms(1));
  camera->SendStatus(eWndMsg_MotionDetect);  // within three seconds: no second alarm
  camera->SendStatus(eWndMsg_ConnectFail);
  // Connected and both motion reports each give one running event, which makes three, and the
  // failed connection adds the fourth. The alarm's pace of three seconds does not hold back the
  // events.
  EXPECT_EQ(log_.Events(), (std::vector<int>{DEV_EVENT_VIDEO_RUNNING, DEV_EVENT_VIDEO_RUNNING,
                                             DEV_EVENT_VIDEO_RUNNING, DEV_EVENT_CONNECT_FAILED}));
  EXPECT_EQ(log_.Alarms(), 1u);

  EXPECT_EQ(module_.StopRealPlay(handle), 1);
  // The stopped event is posted even though the failed connection had already ended the video.
  EXPECT_EQ(log_.Events().back(), DEV_EVENT_VIDEO_STOPPED);
  EXPECT_EQ(module_.Logout(handle), 1);
  EXPECT_EQ(module_.Logout(handle), 1);  // unknown now: still 1
  EXPECT_EQ(module_.RealPlay(handle, window_.Handle()), 0);
}

TEST_F(CSeriesModule, AStartWithoutWindowOrARefusingCameraFails) {
  const LoginHandle handle = module_.Login("127.0.0.1", "admin", "pw", 554, nullptr);
  StubCamera* camera = LastStubCamera();
  ASSERT_EQ(module_.SetEventCallBack(handle, 1, &CBlockLog::OnEvent, &log_), 1);
  // A missing window is found before the camera is touched: the event is a failed connection and
  // the camera's call list stays empty.
  EXPECT_EQ(module_.RealPlay(handle, nullptr), 0);
  EXPECT_EQ(log_.Events(), std::vector<int>{DEV_EVENT_CONNECT_FAILED});
  EXPECT_TRUE(camera->Calls().empty());

  // The camera now refuses at each of its two steps in turn, first at the opening and then, with
  // the opening allowed again, at the start.
  camera->openResult_ = -1;
  EXPECT_EQ(module_.RealPlay(handle, window_.Handle()), 0);
  camera->openResult_ = 0;
  camera->startResult_ = -1;
  EXPECT_EQ(module_.RealPlay(handle, window_.Handle()), 0);
  // The events tell the causes apart: connect failed for the missing window, video stopped for
  // each of the camera's two refusals.
  EXPECT_EQ(log_.Events(), (std::vector<int>{DEV_EVENT_CONNECT_FAILED, DEV_EVENT_VIDEO_STOPPED,
                                             DEV_EVENT_VIDEO_STOPPED}));
  // The first refused attempt ends after "Open", the second gets as far as "Start", and the one
  // without a window adds nothing.
  EXPECT_EQ(camera->Calls(), (std::vector<std::string>{"Open", "Open", "Start"}));
}

TEST_F(CSeriesModule, HandlesAndCallbacksAreChecked) {
  // Line breaks in the user name or the password and an empty host are turned down by the login
  // itself, with handle 0 and no session.
  EXPECT_EQ(module_.Login("127.0.0.1", "ad\r\nmin", "pw", 554, nullptr), 0u);
  EXPECT_EQ(module_.Login("127.0.0.1", "admin", "p\nw", 554, nullptr), 0u);
  EXPECT_EQ(module_.Login("", "admin", "pw", 554, nullptr), 0u);
  const LoginHandle handle = module_.Login("127.0.0.1", "admin", "pw", 554, nullptr);
  // The two setters differ on a null callback: the event setter refuses it with 0, the alarm
  // setter accepts it with 1.
  EXPECT_EQ(module_.SetEventCallBack(handle, 1, nullptr, &log_), 0);
  EXPECT_EQ(module_.SetMessageCallBack(handle, 1, nullptr, &log_), 1);
  // Series letters and numbers no login issued are no sessions.
  for (LoginHandle bad : {LoginHandle(0), LoginHandle('C'), handle + 1000}) {
    EXPECT_EQ(module_.RealPlay(bad, window_.Handle()), 0);
    EXPECT_EQ(module_.GetState(bad, 1, nullptr), 0);
    EXPECT_EQ(module_.CaptureJPEGPicture(bad, nullptr), 0);
  }
  EXPECT_EQ(module_.PTZControl(handle, 1, 0), 0);
  EXPECT_EQ(module_.PTZPreset(handle, PTZ_PRESET_GOTO, 3), 1);
  EXPECT_STREQ(module_.GetErrorMsg(0), "");
  // Two module objects share the sessions.
  CRtspCameraModule other;
  int state = -1;
  EXPECT_EQ(other.GetState(handle, 1, &state), 1);
  // State 1 means that no recording is running; during one the same request gives 0.
  EXPECT_EQ(state, 1);
}

TEST(CSeriesSnapshot, OnlyAJpegFrameIsWrittenAndOtherKindsLeaveTheLastOne) {
  testing_support::TempDir folder;
  // The explicit length of 10 is needed because the data starts with zero bytes, at which a plain
  // C string would end.
  const std::string h264("\0\0\0\1\x67\x42\x00\x1e\x95\xa8", 10);
  const std::string jpeg = fakes::PaintFrame(fakes::PlainStyle(0x102030));
  auto offer = [](cseries::LastJpegFrame& last, const std::string& frame) {
    last.Offer(reinterpret_cast<const uint8_t*>(frame.data()), frame.size());
  };
  cseries::LastJpegFrame last;
  const std::string path = folder.File("shot.jpg");
  offer(last, h264);
  EXPECT_FALSE(last.Save(path.c_str())) << "no JPEG frame yet";
  // A failed save must not leave an empty file behind.
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);

  offer(last, jpeg);
  // The H.264 data comes after the picture, so the save below fails the test if a frame of another
  // kind clears or replaces the kept one.
  offer(last, h264);
  ASSERT_TRUE(last.Save(path.c_str()));
  EXPECT_EQ(testing_support::ReadFileBytes(path), jpeg) << "the last JPEG frame, not the H.264 one after it";

  std::string huge = jpeg;
  // One byte above the limit. The start of the JPEG is kept, so the frame still counts as a
  // picture and is turned down for its size alone.
  huge.resize(cseries::LastJpegFrame::kMostBytes + 1);
  offer(last, huge);
  const std::string after = folder.File("after.jpg");
  EXPECT_FALSE(last.Save(after.c_str())) << "a newer picture too large to keep forgets the older one";
}

TEST_F(CSeriesModule, SnapshotsAreTheLastFrameAsReceivedAndTheRateIsTwiceTheFrameRate) {
  const LoginHandle handle = LiveSession();
  std::string path = folder_.File("shot.jpg");
  EXPECT_EQ(module_.CaptureJPEGPicture(handle, &path[0]), 0);
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);

  fakes::FrameStyle style = fakes::PlainStyle(0x20A040);
  style.width = 320;
  style.height = 240;
  const std::string frame = fakes::PaintFrame(style);
  camera_->SendFrame(frame);
  // The frame reaches the session on the delivery thread, so the first tries may still find no
  // snapshot; the capture is repeated until one succeeds.
  ASSERT_TRUE(Eventually([&] { return module_.CaptureJPEGPicture(handle, &path[0]) == 1; }));
  EXPECT_EQ(testing_support::ReadFileBytes(path), frame);

  // A restart forgets the snapshot until the next frame.
  ASSERT_EQ(module_.RealPlay(handle, window_.Handle()), 1);
  EXPECT_EQ(module_.CaptureJPEGPicture(handle, &path[0]), 0);

  // Frames about 80 ms apart (12.5 a second): a two-second poll would count about 25.
  const DWORD before = GetTickCount();
  camera_->SendFrame(frame);
  const DWORD between = GetTickCount();
  Sleep(80);
  const DWORD after = GetTickCount();
  camera_->SendFrame(frame);
  const DWORD end = GetTickCount();
  int rate = 0, second = -1;
  ASSERT_EQ(module_.GetPlayRate(handle, &rate, &second), 1);
  // The gap the channel measured is at least after - between and at most end - before, which
  // bounds the rate from both sides. With 80 ms and 95 ms the limits are 2000 / 80 = 25 and 2000 /
  // 95 = 21, both cut to whole numbers as the rate is.
  EXPECT_GE(rate, static_cast<int>(2000.0 / (end - before)));
  EXPECT_LE(rate, static_cast<int>(2000.0 / (after - between)));
  EXPECT_EQ(second, 0);
}

TEST_F(CSeriesModule, PictureSettingsGoThroughTheCamera) {
  const LoginHandle handle = LiveSession();
  VideoColorConfig color{};
  ASSERT_EQ(module_.GetConfig(handle, CFG_VIDEO_COLOR, &color, sizeof color), 1);
  // Four different values, so that two swapped fields cannot pass; note that saturation stands
  // before contrast in this list.
  EXPECT_EQ(std::vector<int>({color.brightness, color.saturation, color.contrast, color.hue}),
            std::vector<int>({11, 44, 22, 33}));
  color = {1, 2, 3, 4};
  EXPECT_EQ(module_.SetConfig(handle, CFG_VIDEO_COLOR, &color, sizeof color), 1);
  // A size one byte short is refused before the camera is called, which is why the list further
  // down has a single SetVideoColor.
  EXPECT_EQ(module_.SetConfig(handle, CFG_VIDEO_COLOR, &color, sizeof color - 1), 0);

  VideoImageConfig image{};
  ASSERT_EQ(module_.GetConfig(handle, CFG_VIDEO_IMAGE, &image, sizeof image), 1);
  // Both fields in one number: flip 1 and mirror 0 give 10.
  EXPECT_EQ(image.flip * 10 + image.mirror, 10);
  image = {0, 1, 0};
  EXPECT_EQ(module_.SetConfig(handle, CFG_VIDEO_IMAGE, &image, sizeof image), 1);
  // The camera's refusal becomes result 0, but the call was still made, so "SetMirror 0,1" appears
  // twice in the list below.
  camera_->mirrorResult_ = -1;
  EXPECT_EQ(module_.SetConfig(handle, CFG_VIDEO_IMAGE, &image, sizeof image), 0);

  // Filled with nines to show that the request really writes the fields checked next: values 2 and
  // 6 become 0 and value 3 becomes the frame rate, 25.
  StreamEncodeConfig encode{9, 9, 9, 9, 9, 9, 9};
  ASSERT_EQ(module_.GetConfig(handle, CFG_STREAM_ENCODE, &encode, sizeof encode), 1);
  EXPECT_EQ(encode.encoderValue2 * 100 + encode.encoderValue3 + encode.encoderValue6 * 1000, 25);
  encode.encoderValue3 = 12;
  EXPECT_EQ(module_.SetConfig(handle, CFG_STREAM_ENCODE, &encode, sizeof encode), 1);

  StreamResolutionConfig resolution{};
  ASSERT_EQ(module_.GetConfig(handle, CFG_STREAM_RESOLUTION, &resolution, sizeof resolution), 1);
  EXPECT_EQ(resolution.resolution, 1);  // 320 wide
  // The index is translated into a picture size on the way to the camera: 7 arrives as 640x480 and
  // the 2 that follows as 160x120.
  resolution.resolution = 7;
  EXPECT_EQ(module_.SetConfig(handle, CFG_STREAM_RESOLUTION, &resolution, sizeof resolution), 1);
  resolution.resolution = 2;
  EXPECT_EQ(module_.SetConfig(handle, CFG_STREAM_RESOLUTION, &resolution, sizeof resolution), 1);
  uint8_t other[4] = {};
  // This kind ignores the bytes it is given and sends 320x240, the size read above, not the
  // 160x120 set just before.
  EXPECT_EQ(module_.SetConfig(handle, 13, other, sizeof other), 1);  // the current size again

  PowerFrequencyConfig power{0};
  camera_->lightMode_ = 0;
  ASSERT_EQ(module_.GetConfig(handle, CFG_POWER_FREQUENCY, &power, sizeof power), 1);
  EXPECT_EQ(power.frequency, 0);
  camera_->lightMode_ = 60;
  ASSERT_EQ(module_.GetConfig(handle, CFG_POWER_FREQUENCY, &power, sizeof power), 1);
  EXPECT_EQ(power.frequency, 60);
  // Frequency 0 is accepted with 1 but not passed on: of the two settings here only the 50 reaches
  // the camera.
  power.frequency = 0;
  EXPECT_EQ(module_.SetConfig(handle, CFG_POWER_FREQUENCY, &power, sizeof power), 1);
  power.frequency = 50;
  EXPECT_EQ(module_.SetConfig(handle, CFG_POWER_FREQUENCY, &power, sizeof power), 1);

  std::vector<std::string> sets;
  // Collects the settings in the order the camera got them. "SetMute 1" is left out because it is
  // no picture setting, though it shares the prefix.
  for (const std::string& call : camera_->Calls())
    if (call.compare(0, 3, "Set") == 0 && call != "SetMute 1") sets.push_back(call);
  EXPECT_EQ(sets, (std::vector<std::string>{"SetVideoColor b1 c3 h4 s2", "SetMirror 0,1", "SetMirror 0,1",
                                            "SetFps 12", "SetVideoSize 640x480", "SetVideoSize 160x120",
                                            "SetVideoSize 320x240", "SetLightMode 50"}));

  // SetMute gives 0 even when the camera is called, so the result proves nothing and the camera's
  // last two calls are compared instead.
  EXPECT_EQ(module_.SetMute(handle, 0, 1), 0);
  EXPECT_EQ(module_.SetMute(handle, 0, 0), 0);
  EXPECT_EQ(module_.SetMute(handle, 1, 1), 0);
  const std::vector<std::string> calls = camera_->Calls();
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (std::vector<std::string>{"SetMute 0", "SetMute 1"}));
}

}  // namespace
