// The camera object through the built tolvakit.dll against the fake RTSP camera on 127.0.0.1:
// the handshake, pictures in a real window, sound, setters on the wire, reconnects, and ending
// a camera from anywhere without a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Adpcm.h"
#include "ICamera.h"
#include "JpgDecoder.h"
#include "LogViewerWindow.h"
#include "support/CallbackGate.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"
#include "support/WindowCapture.h"
#include "rtsp_camera/FakeRtspCamera.h"
#include "rtsp_camera/RtpPackets.h"

using fakes::FakeRtspCamera;
using fakes::RtspFault;
using fakes::RtspVideo;

namespace {

constexpr int kLongWaitMs = 30000;

class Notify : public ICameraNotify {
 public:
  void OnVideoFrame(ICamera*, const unsigned char* data, int length) override {
    std::lock_guard<std::mutex> hold(mutex_);
    ++frameCount_;
    if (frames_.size() < 8) frames_.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    lastFrame_.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    changed_.notify_all();
  }
  void OnAudioFrame(ICamera*, const unsigned char* data, int length) override {
    std::lock_guard<std::mutex> hold(mutex_);
    ++audioCount_;
    lastAudio_.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    changed_.notify_all();
  }
  void OnStatus(int code) override {
    std::function<void(int)> hook;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      statuses_.push_back(code);
      hook = hook_;
    }
    if (hook) hook(code);
    std::lock_guard<std::mutex> hold(mutex_);
    changed_.notify_all();
  }

  // Called on the camera's thread with every status, after it was recorded.
  void SetHook(std::function<void(int)> hook) {
    std::lock_guard<std::mutex> hold(mutex_);
    hook_ = std::move(hook);
  }
  // The condition is checked without the lock held, so it may use the getters below.
  bool WaitFor(const std::function<bool()>& condition, int milliseconds = kLongWaitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::unique_lock<std::mutex> hold(mutex_);
      changed_.wait_for(hold, std::chrono::milliseconds(50));
    }
    return true;
  }
  bool WaitForStatus(int code, int count = 1, int milliseconds = kLongWaitMs) {
    return WaitFor([&] { return Count(code) >= count; }, milliseconds);
  }
  int Count(int code) {
    std::lock_guard<std::mutex> hold(mutex_);
    return CountLocked(code);
  }
  std::vector<int> Statuses() {
    std::lock_guard<std::mutex> hold(mutex_);
    return statuses_;
  }
  int FrameCount() {
    std::lock_guard<std::mutex> hold(mutex_);
    return frameCount_;
  }
  std::vector<std::string> Frames() {
    std::lock_guard<std::mutex> hold(mutex_);
    return frames_;
  }
  std::string LastFrame() {
    std::lock_guard<std::mutex> hold(mutex_);
    return lastFrame_;
  }
  int AudioCount() {
    std::lock_guard<std::mutex> hold(mutex_);
    return audioCount_;
  }
  std::string LastAudio() {
    std::lock_guard<std::mutex> hold(mutex_);
    return lastAudio_;
  }

 private:
  int CountLocked(int code) const {
    int n = 0;
    for (int status : statuses_) n += status == code;
    return n;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> statuses_;
  std::function<void(int)> hook_;
  int frameCount_ = 0;
  std::vector<std::string> frames_;
  std::string lastFrame_;
  int audioCount_ = 0;
  std::string lastAudio_;
};

CameraConnectInfo ConnectInfo(unsigned short port, const char* host = "127.0.0.1", bool disableStream = false) {
  CameraConnectInfo info{};
  std::snprintf(info.host, sizeof info.host, "%s", host);
  info.port = port;
  std::snprintf(info.user, sizeof info.user, "admin");
  std::snprintf(info.password, sizeof info.password, "Pw-7731");
  info.bDisableStream = disableStream ? 1 : 0;
  return info;
}

// Polls a condition that no callback announces (the fake's log), with a generous bound.
bool Eventually(const std::function<bool()>& condition, int milliseconds = kLongWaitMs) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  while (!condition()) {
    if (GetTickCount64() > deadline) return false;
    Sleep(20);
  }
  return true;
}

int CountStarting(const std::vector<std::string>& requests, const std::string& prefix) {
  int n = 0;
  for (const std::string& request : requests) n += request.rfind(prefix, 0) == 0;
  return n;
}

// The body of the last SET_PARAMETER the camera received.
std::string LastSetBody(const FakeRtspCamera& fake) {
  const auto requests = fake.Requests();
  for (auto it = requests.rbegin(); it != requests.rend(); ++it)
    if (it->rfind("SET_PARAMETER ", 0) == 0) return it->substr(it->find("\r\n\r\n") + 4);
  return "";
}

class Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitSdk(TOLVAKIT_SDK_VERSION), 0);
    camera_ = ICamera_CreateInstance();
    ASSERT_NE(camera_, nullptr);
    camera_->SetNotify(&notify_);
  }
  void TearDown() override {
    if (camera_) ICamera_DestroyInstance(camera_);
  }

  void Run(FakeRtspCamera& fake, bool disableStream = false) {
    ASSERT_TRUE(fake.Listening());
    fake.SetAccount("admin", "Pw-7731");
    const CameraConnectInfo info = ConnectInfo(fake.Port(), "127.0.0.1", disableStream);
    ASSERT_EQ(camera_->Open(&info), 0);
    ASSERT_EQ(camera_->Start(), 0);
  }

  void RunWorking(FakeRtspCamera& fake) {
    Run(fake);
    ASSERT_TRUE(notify_.WaitForStatus(eWndMsg_StartWorking)) << "statuses: " << notify_.Statuses().size();
  }

  Notify notify_;
  ICamera* camera_ = nullptr;
};

TEST(CameraSdk, OnlyTheExactIdentificationTextInitialises) {
  EXPECT_EQ(ICamera_CreateInstance(), nullptr);
  ICamera_DestroyInstance(nullptr);
  for (const char* wrong : {static_cast<const char*>(nullptr), "tolva kit(2012.01.06)x", "tolva kit", ""})
    EXPECT_EQ(InitSdk(wrong), -1) << (wrong ? wrong : "null");
  EXPECT_EQ(ICamera_CreateInstance(), nullptr);
  EXPECT_EQ(InitSdk(TOLVAKIT_SDK_VERSION), 0);
  EXPECT_EQ(InitSdk(TOLVAKIT_SDK_VERSION), 0);
  ICamera* camera = ICamera_CreateInstance();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->GetErrorText(3), std::string("eCameraError_Busy"));
  EXPECT_EQ(camera->GetErrorText(7), std::string("Unknown Camera Error"));
  EXPECT_EQ(camera->GetMute(), 1);
  EXPECT_EQ(camera->GetLightMode(), -1);
  EXPECT_EQ(camera->GetMirror(nullptr, nullptr), -1);
  EXPECT_EQ(camera->SetFps(5), -1);  // no session yet
  EXPECT_EQ(camera->Redraw(), -1);
  ICamera_DestroyInstance(camera);
}

TEST_F(Camera, ConnectsWorksAndDrawsAndDeliversPicturesAndSound) {
  FakeRtspCamera fake;
  fakes::FrameStyle style;
  style.width = 320;
  style.height = 240;
  style.background = 0x2040E0;
  fake.SetFrameStyle(style);
  fake.SetAudioPayloads({std::string(320, '\x9c')});
  testing_support::TestWindow window(320, 240);
  camera_->SetMainWnd(window.Handle());
  RunWorking(fake);

  const std::vector<int> statuses = notify_.Statuses();
  ASSERT_GE(statuses.size(), 2u);
  EXPECT_EQ(statuses[0], eWndMsg_Connected);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), eWndMsg_StartWorking), 1);
  EXPECT_EQ(statuses.back(), eWndMsg_StartWorking);
  EXPECT_EQ(camera_->Open(nullptr), -1);
  EXPECT_EQ(camera_->GetLastError(), eCameraError_Busy);
  EXPECT_EQ(camera_->Start(), -1);

  // What the camera reported during the handshake.
  EXPECT_EQ(camera_->GetFps(), 25);
  EXPECT_EQ(camera_->GetLightMode(), 1);
  int horizontal = -1, vertical = -1;
  EXPECT_EQ(camera_->GetMirror(&horizontal, &vertical), 0);
  EXPECT_EQ(horizontal * 10 + vertical, 1);
  int brightness = 0, contrast = 0, hue = 0, saturation = 0;
  camera_->GetVideoColor(&brightness, &contrast, &hue, &saturation);
  EXPECT_EQ(std::vector<int>({brightness, contrast, hue, saturation}), std::vector<int>({50, 60, 70, 80}));
  const SIZE size = camera_->GetVideoSize();
  EXPECT_EQ(size.cx * 10000 + size.cy, 320 * 10000 + 240);
  EXPECT_EQ(camera_->HasRight("PTZ"), 1);

  ASSERT_TRUE(notify_.WaitFor([&] { return notify_.FrameCount() >= 3 && notify_.AudioCount() >= 3; }));
  const std::string frame = notify_.LastFrame();
  tolvakit::CJpgDecoder decoder;
  int32_t width = 320, height = 240;
  ASSERT_EQ(decoder.Decode(&width, &height, reinterpret_cast<const uint8_t*>(frame.data()),
                           static_cast<int32_t>(frame.size())),
            0);
  EXPECT_EQ(width * 10000 + height, 320 * 10000 + 240);
  const std::string pcm = notify_.LastAudio();
  ASSERT_EQ(pcm.size(), 640u);
  int16_t sample = 0;
  std::memcpy(&sample, pcm.data() + 100, 2);
  EXPECT_EQ(sample, tolvakit::CAdpcm::DecodeSample(0x9c));

  // The picture is drawn into the user's window (the time stamp only at its top).
  ASSERT_TRUE(Eventually([&] {
    const uint32_t mean = testing_support::CaptureWindow(window.Handle()).MeanOf(40, 120, 280, 220);
    return testing_support::Blue(mean) > 180 && testing_support::Red(mean) < 80;
  })) << std::hex << testing_support::CaptureWindow(window.Handle()).MeanOf(40, 120, 280, 220);
  EXPECT_EQ(camera_->Redraw(), 0);
}

TEST_F(Camera, SettersGoOnTheWireAndGettersFollowTheCamerasConfirmation) {
  FakeRtspCamera fake;
  RunWorking(fake);
  struct Case {
    std::function<int()> call;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {[&] { return camera_->SetFps(10); }, "cmd=fps\r\nfps=10\r\n", eWndMsg_FpsChange},
      {[&] { return camera_->PtzMove("UP"); }, "cmd=ptz\r\ndir=up\r\n", -1},
      {[&] { return camera_->PtzMove("LeftRight"); }, "cmd=ptz\r\ndir=leftright\r\n", -1},
      {[&] { return camera_->SetLightMode(2); }, "cmd=lightmode\r\nmode=2\r\n", eWndMsg_LightModeChange},
      {[&] { return camera_->SetMirror(1, 1); }, "cmd=videomirror\r\nhmirror=1\r\nvmirror=1\r\n",
       eWndMsg_VideoMirrorChange},
      {[&] { return camera_->SetVideoColor(1, 2, 3, 4); },
       "cmd=videocolor\r\nbrightness=1\r\ncontrast=2\r\nhue=3\r\nsaturation=4\r\n", eWndMsg_VideoColorChange},
      {[&] { return camera_->SetVideoSize(640, 480); }, "cmd=videosize\r\nwidth=640\r\nheight=480\r\n",
       eWndMsg_VideoSizeChange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const int before = c.status < 0 ? 0 : notify_.Count(c.status);
    EXPECT_EQ(c.call(), 0);
    EXPECT_TRUE(Eventually([&] { return LastSetBody(fake) == c.body; })) << LastSetBody(fake);
    if (c.status >= 0) EXPECT_TRUE(notify_.WaitForStatus(c.status, before + 1));
  }
  EXPECT_EQ(camera_->GetFps(), 10);
  EXPECT_EQ(camera_->GetLightMode(), 2);
  int horizontal = 0, vertical = 0;
  camera_->GetMirror(&horizontal, &vertical);
  EXPECT_EQ(horizontal + vertical, 2);
  EXPECT_EQ(camera_->GetVideoSize().cx, 640);

  const int sets = CountStarting(fake.Requests(), "SET_PARAMETER ");
  EXPECT_EQ(camera_->SetFps(10), 0);  // already the camera's rate
  EXPECT_EQ(camera_->SetFps(31), -1);
  EXPECT_EQ(camera_->SetFps(-1), -1);
  EXPECT_EQ(camera_->PtzMove("sideways"), -1);
  EXPECT_EQ(camera_->PtzMove(nullptr), -1);
  // Once a later request has arrived, none of those sent anything.
  EXPECT_EQ(camera_->SetLightMode(3), 0);
  ASSERT_TRUE(Eventually([&] { return LastSetBody(fake) == "cmd=lightmode\r\nmode=3\r\n"; }));
  EXPECT_EQ(CountStarting(fake.Requests(), "SET_PARAMETER "), sets + 1);
}

TEST_F(Camera, WithoutTheConfigurationRightOnlyLightModeAndPtzAreSent) {
  FakeRtspCamera fake;
  fake.SetRights("userlevel=Operator\r\nptz=1\r\nvideocfg=0\r\n");
  RunWorking(fake);
  const int sets = CountStarting(fake.Requests(), "SET_PARAMETER ");
  EXPECT_EQ(camera_->SetFps(5), -1);
  EXPECT_EQ(camera_->SetMirror(1, 0), -1);
  EXPECT_EQ(camera_->SetVideoColor(1, 1, 1, 1), -1);
  EXPECT_EQ(camera_->SetVideoSize(320, 240), -1);
  EXPECT_EQ(camera_->SetLightMode(0), 0);
  EXPECT_EQ(camera_->PtzMove("stop"), 0);
  ASSERT_TRUE(Eventually([&] { return LastSetBody(fake) == "cmd=ptz\r\ndir=stop\r\n"; }));
  EXPECT_EQ(CountStarting(fake.Requests(), "SET_PARAMETER "), sets + 2);
}

TEST_F(Camera, AClosedPortIsReportedForEveryAttemptUntilStopped) {
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  // Bound and never listening, for the whole test: a port closed again could be taken by any
  // other program, or by the camera's own connection, which would then reach itself.
  struct Held {
    SOCKET socket;
    ~Held() { closesocket(socket); }
  } held{probe};
  const CameraConnectInfo info = ConnectInfo(ntohs(address.sin_port));
  ASSERT_EQ(camera_->Open(&info), 0);
  ASSERT_EQ(camera_->Start(), 0);
  ASSERT_TRUE(notify_.WaitForStatus(eWndMsg_ConnectFail, 3));
  EXPECT_EQ(notify_.Count(eWndMsg_Connected), 0);
  EXPECT_EQ(camera_->Stop(), 0);
  const int failures = notify_.Count(eWndMsg_ConnectFail);
  EXPECT_FALSE(notify_.WaitForStatus(eWndMsg_ConnectFail, failures + 2, 3000));
  // Once the stopped thread has ended, the camera can be opened and started again.
  ASSERT_EQ(camera_->Close(), 0);
  EXPECT_EQ(camera_->Open(&info), 0);
  EXPECT_EQ(camera_->Start(), 0);
  EXPECT_TRUE(notify_.WaitForStatus(eWndMsg_ConnectFail, failures + 1));
}

// A stop from another thread ends the camera's thread before it returns, so the camera starts
// again at once; a thread held in a callback past the stop's bound is reported, the stop goes
// on, and the camera destroyed meanwhile is freed by that thread as it ends.
TEST_F(Camera, AStoppedCameraStartsAgainAtOnceAndOneHeldInACallbackIsFreedByItsThread) {
  FakeRtspCamera fake;
  RunWorking(fake);
  EXPECT_EQ(camera_->Stop(), 0);
  EXPECT_EQ(camera_->Start(), 0) << "the stopped thread has ended: the camera is not busy";
  ASSERT_TRUE(notify_.WaitForStatus(eWndMsg_StartWorking, 2));

  testing_support::TempDir dir;
  SetEnvironmentVariableA("WARDVUE_SEAM_THREAD_LOG", dir.File("threads.log").c_str());
  testing_support::CallbackGate gate;
  notify_.SetHook([&](int code) {
    if (code == eWndMsg_MotionDetect) gate.Hold();
  });
  fake.Announce("cmd=motiondetect\r\n");
  ASSERT_TRUE(gate.WaitEntered(kLongWaitMs));
  const ULONGLONG before = GetTickCount64();
  ICamera_DestroyInstance(camera_);
  camera_ = nullptr;
  EXPECT_LT(GetTickCount64() - before, 40000u) << "the destroy waited for its bounds only";
  EXPECT_NE(testing_support::ReadFileBytes(dir.File("threads.log")).find("thread \"camera\" still runs"),
            std::string::npos);
  gate.Release();
  SetEnvironmentVariableA("WARDVUE_SEAM_THREAD_LOG", nullptr);

  Notify next;
  ICamera* again = ICamera_CreateInstance();
  ASSERT_NE(again, nullptr);
  again->SetNotify(&next);
  const CameraConnectInfo info = ConnectInfo(fake.Port());
  ASSERT_EQ(again->Open(&info), 0);
  ASSERT_EQ(again->Start(), 0);
  EXPECT_TRUE(next.WaitForStatus(eWndMsg_StartWorking));
  ICamera_DestroyInstance(again);
}

TEST_F(Camera, ACameraThatNeverAcceptsTimesOutAfterFiveSeconds) {
  FakeRtspCamera fake(RtspVideo::kJpeg, 0);
  ASSERT_TRUE(fake.Listening());
  const CameraConnectInfo info = ConnectInfo(fake.Port());
  ASSERT_EQ(camera_->Open(&info), 0);
  const ULONGLONG started = GetTickCount64();
  ASSERT_EQ(camera_->Start(), 0);
  ASSERT_TRUE(notify_.WaitForStatus(eWndMsg_ConnectFail));
  EXPECT_GE(GetTickCount64() - started, 4500u);
  EXPECT_EQ(notify_.Count(eWndMsg_Connected), 0);
}

TEST_F(Camera, ALostOrSilentLinkIsReestablished) {
  FakeRtspCamera fake;
  RunWorking(fake);
  fake.DropConnections();
  ASSERT_TRUE(notify_.WaitForStatus(eWndMsg_StartWorking, 2));
  fake.SetFault(RtspFault::kSilent, true);
  ASSERT_TRUE(Eventually([&] { return CountStarting(fake.Requests(), "OPTIONS ") >= 3; }, 40000));
  fake.SetFault(RtspFault::kSilent, false);
  EXPECT_TRUE(notify_.WaitForStatus(eWndMsg_StartWorking, 3, 40000));
}

TEST_F(Camera, ASessionWithoutMediaAsksForNoPlayAndStaysUp) {
  FakeRtspCamera fake;
  Run(fake, true);
  ASSERT_TRUE(notify_.WaitForStatus(eWndMsg_StartWorking));
  // Longer than the ten seconds after which a quiet link counts as dead.
  Sleep(13000);
  const auto requests = fake.Requests();
  EXPECT_EQ(CountStarting(requests, "OPTIONS "), 1);
  EXPECT_EQ(CountStarting(requests, "PLAY "), 0);
  EXPECT_GE(CountStarting(requests, "ANNOUNCE "), 1);
  EXPECT_EQ(notify_.FrameCount(), 0);
  EXPECT_EQ(camera_->SetLightMode(0), 0);
}

TEST_F(Camera, FaultsOfTheCameraEndTheSessionOrAreSkipped) {
  struct Case {
    RtspFault fault;
    bool reconnects;
  };
  const Case cases[] = {
      {RtspFault::kWrongCSeq, true},        {RtspFault::kDescribeRefused, true}, {RtspFault::kLostMarker, true},
      {RtspFault::kShortPacket, true},      {RtspFault::kHugeContentLength, true},
      {RtspFault::kMidFrameStart, false},   {RtspFault::kRtcp, false},          {RtspFault::kHugePresetCount, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    FakeRtspCamera fake;
    fake.SetFault(c.fault, true);
    Notify notify;
    ICamera* camera = ICamera_CreateInstance();
    camera->SetNotify(&notify);
    fake.SetAccount("admin", "Pw-7731");
    const CameraConnectInfo info = ConnectInfo(fake.Port());
    camera->Open(&info);
    camera->Start();
    if (c.reconnects) {
      EXPECT_TRUE(Eventually([&] { return CountStarting(fake.Requests(), "OPTIONS ") >= 2; }));
    } else {
      EXPECT_TRUE(notify.WaitFor([&] { return notify.FrameCount() >= 5; }));
      EXPECT_EQ(CountStarting(fake.Requests(), "OPTIONS "), 1);
      EXPECT_EQ(notify.Count(eWndMsg_StartWorking), 1);
    }
    ICamera_DestroyInstance(camera);
  }
}

TEST_F(Camera, H264UnitsArriveWithStartCodes) {
  FakeRtspCamera fake(RtspVideo::kH264);
  const std::vector<std::string> key = {std::string("\x67\x42\x00\x1e", 4), std::string("\x68\xce\x3c\x80", 4),
                                        std::string("\x65") + std::string(300 * 1024, '\x55')};
  const std::vector<std::string> delta = {std::string("\x41") + std::string(900, '\x66')};
  fake.SetH264Units({key, delta});
  RunWorking(fake);
  ASSERT_TRUE(notify_.WaitFor([&] { return notify_.FrameCount() >= 4; }));
  const auto frames = notify_.Frames();
  for (size_t i = 0; i + 1 < frames.size(); ++i) {
    // Whichever unit came first, they alternate.
    const bool isKey = frames[i].size() > 1000;
    EXPECT_EQ(frames[i], fakes::AnnexB(isKey ? key : delta));
    EXPECT_NE(frames[i + 1].size() > 1000, isKey);
  }
  EXPECT_EQ(CountStarting(fake.Requests(), "OPTIONS "), 1);
}

TEST_F(Camera, CloseAndDestroyFromTheCamerasOwnCallbacksDoNotHang) {
  {
    FakeRtspCamera fake;
    notify_.SetHook([this](int code) {
      if (code == eWndMsg_StartWorking) camera_->Close();
    });
    RunWorking(fake);
    // The session ends: the camera's connection closes.
    EXPECT_TRUE(Eventually([&] { return fake.OpenConnections() == 0; }));
    EXPECT_EQ(fake.Connections(), 1);
    notify_.SetHook(nullptr);
  }
  {
    FakeRtspCamera fake;
    Notify notify;
    ICamera* camera = ICamera_CreateInstance();
    std::atomic<bool> destroyed{false};
    notify.SetHook([&](int code) {
      if (code == eWndMsg_StartWorking) {
        ICamera_DestroyInstance(camera);
        destroyed = true;
      }
    });
    camera->SetNotify(&notify);
    fake.SetAccount("admin", "Pw-7731");
    const CameraConnectInfo info = ConnectInfo(fake.Port());
    camera->Open(&info);
    camera->Start();
    ASSERT_TRUE(Eventually([&] { return destroyed.load(); }));
    // The camera's thread ended and closed its connection.
    EXPECT_TRUE(Eventually([&] { return fake.OpenConnections() == 0; }));
    EXPECT_EQ(fake.Connections(), 1);
  }
  // Stop from a callback, then destroy from the test's thread.
  FakeRtspCamera fake;
  notify_.SetHook([this](int code) {
    if (code == eWndMsg_Connected) camera_->Stop();
  });
  const int connected = notify_.Count(eWndMsg_Connected);
  const int working = notify_.Count(eWndMsg_StartWorking);
  Run(fake);
  ASSERT_TRUE(notify_.WaitForStatus(eWndMsg_Connected, connected + 1));
  EXPECT_FALSE(notify_.WaitForStatus(eWndMsg_StartWorking, working + 1, 2000));
  notify_.SetHook(nullptr);
}

TEST_F(Camera, CameraMessagesBecomeStatusCodes) {
  FakeRtspCamera fake;
  RunWorking(fake);
  fake.Announce("cmd=motiondetect\r\n");
  EXPECT_TRUE(notify_.WaitForStatus(eWndMsg_MotionDetect));
  fake.Announce("cmd=irled\r\nautomode=0\r\nopen=1\r\n");
  EXPECT_TRUE(notify_.WaitForStatus(eWndMsg_IRLedChange));
}

}  // namespace
