// VXSDK.dll as a caller sees it, against the fake H device on loopback: the login and its
// account check, live pictures and their callbacks, reconnection, requests, recording and
// snapshots, and the journal that other tests read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "AviReader.h"
#include "VxSdk.h"
#include "h_device/FakeHDevice.h"
#include "support/JpegCodec.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"
#include "support/VxCallbackLog.h"
#include "support/VxJournal.h"
#include "support/WindowCapture.h"

using testing::ElementsAre;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::TestWindow;
using testing_support::WaitForColour;
using testing_support::WaitUntil;
using vx_test::VxCallbackLog;

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

std::string H(VX_HANDLE handle) { return std::to_string(handle); }

}  // namespace

class VxSdkDevice : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, so no test runs against a fake that is not listening
  // or a library that is not initialised.
  void SetUp() override {
    ASSERT_TRUE(device_.Listening());
    ASSERT_EQ(VX_SDK_Init(), VX_OK);
  }
  // Runs before the fixture's members are destroyed, so handles a test left open are closed while
  // log_, which their callbacks point to, and device_ still exist.
  void TearDown() override { VX_SDK_Cleanup(); }

  VX_HANDLE LogIn(const char* password = "secret") {
    return VX_SDK_Login("127.0.0.1", "admin", password, device_.Port(), nullptr);
  }
  // A login with its event and message callbacks on channel 7, live into the window.
  VX_HANDLE StartLive(HWND window) {
    // The checks in this helper are EXPECTs because GoogleTest's ASSERT macros return without a
    // value and so cannot be used in a function that returns a handle.
    EXPECT_NE(window, nullptr);
    const VX_HANDLE handle = LogIn();
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(VX_SDK_SetEventCallBack(handle, 7, &VxCallbackLog::OnEvent, &log_), VX_OK);
    EXPECT_EQ(VX_SDK_SetMessageCallBack(handle, 7, &VxCallbackLog::OnMessage, &log_), VX_OK);
    const VX_PlayMode mode{3, 1, 0, 7};
    EXPECT_EQ(VX_SDK_RealPlay(handle, window, &mode), VX_OK);
    return handle;
  }

  fakes::FakeHDevice device_;
  VxCallbackLog log_;
};

TEST_F(VxSdkDevice, LoginChecksTheAccountAndThePasswordNeverTravelsOrIsJournaled) {
  const VX_HANDLE good = LogIn();
  EXPECT_GE(good, 0x10000u);
  EXPECT_EQ(LogIn("wrong"), 0u);
  EXPECT_EQ(device_.Logins(), 1);
  EXPECT_EQ(device_.RefusedLogins(), 1);
  for (const auto& command : device_.Commands(vxwire::kLogin))
    EXPECT_EQ(command.payload.find("secret"), std::string::npos);
  for (const std::string& line : vx_test::JournalLines()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  // Just two logins have been tried so far, so this check has to stay ahead of the ones below. The
  // accepted login is compared whole, with its handle as the result; the refused one is compared
  // by its beginning, which is enough to show that its password is masked too.
  EXPECT_THAT(vx_test::JournalLines("VX_SDK_Login"),
              ElementsAre(vx_test::CallText("VX_SDK_Login", {"\"127.0.0.1\"", "\"admin\"", "\"***\"",
                                                             std::to_string(device_.Port()), "null"}) + "=" + H(good),
                          testing::StartsWith("VX_SDK_Login(\"127.0.0.1\",\"admin\",\"***\"")));

  // The second fake lives for this block alone. Its port number outlives it, which gives the login
  // below a port that was just in use and now has no listener.
  unsigned short gone;
  {
    fakes::FakeHDevice other;
    gone = other.Port();
  }
  EXPECT_EQ(VX_SDK_Login("127.0.0.1", "admin", "secret", gone, nullptr), 0u);
  EXPECT_EQ(VX_SDK_Login("no.such.host", "admin", "secret", device_.Port(), nullptr), 0u);
  EXPECT_EQ(VX_SDK_Login(nullptr, "admin", "secret", device_.Port(), nullptr), 0u);

  // Handles it never made, or that ended, fail cleanly.
  EXPECT_EQ(VX_SDK_PTZControl(good + 100, 0x3000, 1), VX_ERR_PLAY_HANDLE);
  EXPECT_EQ(VX_SDK_Logout(good), VX_OK);
  EXPECT_EQ(VX_SDK_Logout(good), VX_ERR_PLAY_HANDLE);
  EXPECT_EQ(VX_SDK_GetConfig(good, 0x1000, nullptr, 64), VX_ERR_PLAY_HANDLE);

  // Without an Init in force nothing logs in.
  EXPECT_EQ(VX_SDK_Cleanup(), VX_OK);
  EXPECT_EQ(LogIn(), 0u);
  // Makes up for the Cleanup above, so that the one in TearDown again has an Init to undo.
  EXPECT_EQ(VX_SDK_Init(), VX_OK);
}

TEST_F(VxSdkDevice, PicturesReachTheWindowAndTheCallbacksAndFollowTheDevice) {
  device_.SetFrameStyle(fakes::PlainStyle(kRed));
  TestWindow window(160, 120);
  const VX_HANDLE handle = StartLive(window.Handle());
  ASSERT_TRUE(WaitForColour(window.Handle(), kRed));
  ASSERT_TRUE(log_.WaitForCount(VX_EVENT_PICTURES, 1));
  EXPECT_EQ(log_.Events().front().channel, 7u);
  EXPECT_EQ(log_.Events().front().value, static_cast<int>(handle));
  // The window already shows red, so blue can appear there only if pictures sent after the change
  // are drawn as well.
  device_.SetFrameStyle(fakes::PlainStyle(kBlue));
  ASSERT_TRUE(WaitForColour(window.Handle(), kBlue));

  ASSERT_EQ(device_.Commands(vxwire::kLiveStart).size(), 1u);
  const auto start = device_.Commands(vxwire::kLiveStart).front();
  // The play mode {3, 1, 0, 7} from StartLive reaches the device as 32-bit words in the same
  // order; words 0, 1 and 3 are compared here.
  EXPECT_EQ(start.U32(0), 3u);
  EXPECT_EQ(start.U32(1), 1u);
  EXPECT_EQ(start.U32(3), 7u);

  // What the three callbacks saw. They do not run on the test's thread, so both sides take the
  // mutex before touching a field.
  struct Seen {
    std::mutex mutex;
    std::string realData;
    int decodedWidth = 0;
    int draws = 0;
  } seen;
  // The lambdas capture nothing, so that the unary plus below can turn them into plain function
  // pointers. Their state therefore comes in through the user pointer.
  auto onData = [](unsigned, int type, void* data, int, int length, unsigned, void* user) -> int {
    auto* s = static_cast<Seen*>(user);
    std::lock_guard<std::mutex> hold(s->mutex);
    // Each delivery of type 1 replaces the one before, so realData holds one whole delivery. It is
    // checked below for FF D8, the bytes that open a JPEG picture.
    if (type == 1) s->realData.assign(static_cast<char*>(data), length);
    return 0;
  };
  auto onDecoded = [](unsigned, const VX_DecodedFrame* frame, void* user) -> int {
    auto* s = static_cast<Seen*>(user);
    std::lock_guard<std::mutex> hold(s->mutex);
    s->decodedWidth = frame->width;
    return 0;
  };
  auto onDraw = [](unsigned, HDC dc, HWND, int, int, unsigned, void* user) -> int {
    auto* s = static_cast<Seen*>(user);
    std::lock_guard<std::mutex> hold(s->mutex);
    s->draws += dc != nullptr;
    return 0;
  };
  ASSERT_EQ(VX_SDK_SetRealDataCallBack(handle, 1, +onData, &seen), VX_OK);
  ASSERT_EQ(VX_SDK_SetDecCallBack(handle, 1, +onDecoded, &seen), VX_OK);
  ASSERT_EQ(VX_SDK_SetDrawCallBack(handle, 1, +onDraw, &seen), VX_OK);
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard<std::mutex> hold(seen.mutex);
    return seen.decodedWidth == 640 && seen.realData.size() > 2;
  }));
  {
    std::lock_guard<std::mutex> hold(seen.mutex);
    EXPECT_EQ(seen.realData.compare(0, 2, "\xFF\xD8"), 0);
    EXPECT_EQ(seen.draws, 0) << "the draw callback waits for the display switch";
  }
  ASSERT_EQ(VX_SDK_SetDisplayCallback(handle, 1), VX_OK);
  EXPECT_TRUE(WaitUntil([&] {
    std::lock_guard<std::mutex> hold(seen.mutex);
    return seen.draws > 0;
  }));

  int width = 0, height = 0, state = -1;
  EXPECT_EQ(VX_SDK_GetPicInfo(handle, &width, &height), VX_OK);
  // Checks both numbers at once: 640 * 1000 + 480 = 640480.
  EXPECT_EQ(width * 1000 + height, 640480);
  EXPECT_EQ(VX_SDK_GetState(handle, 0, &state), VX_OK);
  // A login with live pictures running reports 2 here. The test of the silent device, which never
  // asks for live pictures, expects 1 from the same query.
  EXPECT_EQ(state, 2);

  device_.SendAlarm(1, std::string(20, 'a'));
  ASSERT_TRUE(WaitUntil([&] { return !log_.Alarms().empty(); }));
  EXPECT_EQ(log_.Alarms()[0].channel, 7u);
  EXPECT_EQ(log_.Alarms()[0].type, 1);
  EXPECT_EQ(log_.Alarms()[0].data, std::string(20, 'a'));

  EXPECT_EQ(VX_SDK_StopRealPlay(handle), VX_OK);
  ASSERT_TRUE(log_.WaitForCount(VX_EVENT_LIVE_STOPPED, 1));
  // Polled, because the device may notice the closed connection a little later than the caller
  // gets its event.
  EXPECT_TRUE(WaitUntil([&] { return device_.LiveConnections() == 0; }));
}

TEST_F(VxSdkDevice, ADroppedOrRefusingDeviceIsReachedAgainAtTheReconnectPace) {
  TestWindow window(160, 120);
  const VX_HANDLE handle = StartLive(window.Handle());
  ASSERT_EQ(VX_SDK_SetReconnect(handle, 400), VX_OK);
  ASSERT_TRUE(log_.WaitForCount(VX_EVENT_PICTURES, 1));

  device_.DropConnections();
  ASSERT_TRUE(log_.WaitForCount(VX_EVENT_PICTURES, 2));
  // The whole list is compared: 2 for the first pictures, a single 18 for the break and 2 again
  // for the pictures after it. A repeated or additional event would fail the test.
  EXPECT_EQ(log_.Codes(), (std::vector<int>{2, 18, 2}));
  EXPECT_EQ(device_.Commands(vxwire::kLiveStart).size(), 2u) << "live again after the reconnection";

  device_.SetRefusing(true);
  device_.DropConnections();
  ASSERT_TRUE(log_.WaitForCount(VX_EVENT_UNREACHABLE, 3));
  const auto events = log_.Events();
  std::vector<int> tail;
  // The first three events were checked above, so the tail starts after them. Its first six
  // entries are compared and no more, since further attempts may have been logged by the time the
  // list was copied.
  for (size_t i = 3; i < events.size(); ++i) tail.push_back(events[i].code);
  EXPECT_THAT(std::vector<int>(tail.begin(), tail.begin() + 6), ElementsAre(18, 19, 18, 19, 18, 19));
  device_.SetRefusing(false);
  ASSERT_TRUE(log_.WaitForCount(VX_EVENT_PICTURES, 3));
}

TEST_F(VxSdkDevice, ADeviceThatBreaksTheLinkRightAfterLoginIsReconnectedAtThePaceOnly) {
  const VX_HANDLE handle = LogIn();
  ASSERT_NE(handle, 0u);
  constexpr unsigned kIntervalMs = 600;
  ASSERT_EQ(VX_SDK_SetReconnect(handle, kIntervalMs), VX_OK);
  // Switched on after LogIn, so the first login stands and just the reconnections meet a device
  // that hangs up.
  device_.SetBreakingAfterLogin(true);
  const int before = device_.Logins();
  const ULONGLONG start = GetTickCount64();
  device_.DropConnections();
  // Four logins: the first at once, each later one at least the interval after the one before.
  ASSERT_TRUE(WaitUntil([&] { return device_.Logins() >= before + 4; }, std::chrono::milliseconds(30000)));
  // Four logins have three gaps between them, so at least 3 * 600 = 1800 ms must pass. The 50 ms
  // taken off allow for GetTickCount64 moving in steps of about 10 to 16 ms.
  EXPECT_GE(GetTickCount64() - start, 3u * kIntervalMs - 50);
  device_.SetBreakingAfterLogin(false);
  ASSERT_TRUE(WaitUntil([&] { return VX_SDK_PTZControl(handle, 0x3001, 1) == VX_OK; },
                        std::chrono::milliseconds(20000)));
}

TEST_F(VxSdkDevice, AFloodingDeviceIsShownAtTheCapWhileAHealthyOneLosesNothing) {
  fakes::FakeHDevice flooding;
  ASSERT_TRUE(flooding.Listening());
  flooding.SetFrameRate(3400);
  TestWindow healthyWindow(160, 120), floodWindow(160, 120);
  const VX_HANDLE healthy = StartLive(healthyWindow.Handle());
  const VX_HANDLE flood = VX_SDK_Login("127.0.0.1", "admin", "secret", flooding.Port(), nullptr);
  ASSERT_NE(flood, 0u);
  const VX_PlayMode mode{3, 1, 0, 7};
  ASSERT_EQ(VX_SDK_RealPlay(flood, floodWindow.Handle(), &mode), VX_OK);
  // Reads one of the numbers a handle reports. Below, 3 is used as the count of pictures received
  // and 4 as the count of those dropped.
  auto state = [](VX_HANDLE handle, unsigned what) {
    int value = -1;
    EXPECT_EQ(VX_SDK_GetState(handle, what, &value), VX_OK);
    return value;
  };
  // Measuring starts once 1000 pictures have come in, so the slower beginning of the stream does
  // not enter the figures.
  ASSERT_TRUE(WaitUntil([&] { return state(flood, 3) >= 1000; }, std::chrono::milliseconds(30000)))
      << "the device floods";
  // The start is taken before the counters are read and the end after the last reading, so the
  // measured time covers at least the span of the counts and the limit below is not too tight.
  const ULONGLONG start = GetTickCount64();
  const int floodReceived = state(flood, 3), floodDropped = state(flood, 4), healthyReceived = state(healthy, 3);
  ASSERT_TRUE(WaitUntil([&] { return state(flood, 3) >= floodReceived + 3000; }, std::chrono::milliseconds(30000)));
  const int received = state(flood, 3) - floodReceived, dropped = state(flood, 4) - floodDropped;
  // Rounded up to whole seconds: 2100 ms counts as 3.
  const ULONGLONG seconds = (GetTickCount64() - start + 999) / 1000;
  EXPECT_GT(dropped, 0);
  // Pictures not dropped may number 60 a second plus a fixed 90. For 3 seconds that is 270,
  // against the 3000 or more received in that time.
  EXPECT_LE(received - dropped, static_cast<int>(60 * seconds + 30 + 60)) << received << " received in " << seconds << " s";
  // The healthy device beside it is shown in full, and its pictures keep coming.
  EXPECT_EQ(state(healthy, 4), 0);
  EXPECT_GT(state(healthy, 3), healthyReceived);
  // The flooding fake belongs to this test body and is gone before TearDown runs, so its login is
  // ended here.
  EXPECT_EQ(VX_SDK_StopRealPlay(flood), VX_OK);
  EXPECT_EQ(VX_SDK_Logout(flood), VX_OK);
  EXPECT_EQ(VX_SDK_StopRealPlay(healthy), VX_OK);
}

TEST_F(VxSdkDevice, RequestsReachTheDeviceAndSettingsComeBack) {
  const VX_HANDLE handle = LogIn();
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(VX_SDK_PTZControl(handle, 0x3006, 5), VX_OK);
  EXPECT_EQ(VX_SDK_PTZPreset(handle, 0x3016, 3), VX_OK);
  EXPECT_EQ(VX_SDK_PTZControlEx(handle, 9), VX_OK);
  char head[] = "\x01\x02\x03";
  EXPECT_EQ(VX_SDK_TransPTZ(handle, head, 3), VX_OK);
  // The four calls above travel as four different commands, so each list holds just its own.
  ASSERT_EQ(device_.Commands(vxwire::kPtz).size(), 1u);
  EXPECT_EQ(device_.Commands(vxwire::kPtz)[0].U32(0), 0x3006u);
  EXPECT_EQ(device_.Commands(vxwire::kPtz)[0].U32(1), 5u);
  EXPECT_EQ(device_.Commands(vxwire::kPreset)[0].U32(0), 0x3016u);
  EXPECT_EQ(device_.Commands(vxwire::kPreset)[0].U32(1), 3u);
  EXPECT_EQ(device_.Commands(vxwire::kPtzEx)[0].U32(0), 9u);
  EXPECT_EQ(device_.Commands(vxwire::kTransPtz)[0].payload, "\x01\x02\x03");

  int32_t colour[4] = {10, 20, 30, 40};
  EXPECT_EQ(VX_SDK_SetConfig(handle, 0x1001, colour, sizeof colour), VX_OK);
  int32_t back[4] = {};
  EXPECT_EQ(VX_SDK_GetConfig(handle, 0x1001, back, sizeof back), VX_OK);
  EXPECT_EQ(std::memcmp(back, colour, sizeof colour), 0);
  char identity[64] = {};
  EXPECT_EQ(VX_SDK_GetConfig(handle, 0x1000, identity, sizeof identity), VX_OK);
  // The name starts at byte 32 of the answer. The buffer was zeroed, so a shorter name is still
  // terminated.
  EXPECT_STREQ(identity + 32, "wardcams");
  // Three separate failures: a setting the device does not know, a missing buffer and a length of
  // zero each have their own code.
  EXPECT_EQ(VX_SDK_GetConfig(handle, 0x1777, back, sizeof back), VX_ERR_NOT_SUPPORTED);
  EXPECT_EQ(VX_SDK_GetConfig(handle, 0x1001, nullptr, 16), VX_ERR_EMPTY_ARGUMENT);
  EXPECT_EQ(VX_SDK_SetConfig(handle, 0x1001, colour, 0), VX_ERR_ARGUMENT_FORMAT);

  unsigned char sound[4] = {1, 2, 3, 4};
  // Sound is refused before talking starts, and a second start is refused while it runs. The
  // device must therefore end up with exactly one sound packet, the one sent in between.
  EXPECT_EQ(VX_SDK_VoiceComSendData(handle, sound, 4, 0), VX_ERR_TALK_CLOSED);
  EXPECT_EQ(VX_SDK_StartVoiceCom(handle, 1, nullptr, nullptr), VX_OK);
  EXPECT_EQ(VX_SDK_StartVoiceCom(handle, 1, nullptr, nullptr), VX_ERR_TALKING);
  EXPECT_EQ(VX_SDK_VoiceComSendData(handle, sound, 4, 0), VX_OK);
  EXPECT_EQ(VX_SDK_StopVoiceCom(handle), VX_OK);
  ASSERT_TRUE(WaitUntil([&] { return device_.Commands(vxwire::kTalkStop).size() == 1; }));
  ASSERT_EQ(device_.Commands(vxwire::kTalkData).size(), 1u);
  // Four bytes come before the sound in the payload, so the comparison starts after them.
  EXPECT_EQ(device_.Commands(vxwire::kTalkData)[0].payload.substr(4), "\x01\x02\x03\x04");
  EXPECT_EQ(VX_SDK_GetSupportAttr(handle, nullptr), VX_ERR_NOT_SUPPORTED);
}

TEST_F(VxSdkDevice, ASilentDeviceFailsRequestsInTimeAndIsReconnected) {
  const VX_HANDLE handle = LogIn();
  ASSERT_NE(handle, 0u);
  ASSERT_EQ(VX_SDK_SetEventCallBack(handle, 1, &VxCallbackLog::OnEvent, &log_), VX_OK);
  ASSERT_EQ(VX_SDK_SetReconnect(handle, 500), VX_OK);
  ASSERT_EQ(VX_SDK_SetConnectTime(handle, 1000), VX_OK);
  device_.SetSilent(true);
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(VX_SDK_PTZControl(handle, 0x3001, 1), VX_ERR_NOT_CONNECTED);
  // The limit is three times the expected wait, which leaves a loaded machine room and still
  // catches a request that hangs.
  EXPECT_LT(GetTickCount64() - start, 15000u) << "a request waits five seconds, not for ever";
  ASSERT_TRUE(log_.WaitForCount(VX_EVENT_UNREACHABLE, 1, 20000));
  device_.SetSilent(false);
  // Repeated until it works, because the reconnection happens in the background at the interval
  // set above.
  ASSERT_TRUE(WaitUntil([&] { return VX_SDK_PTZControl(handle, 0x3001, 1) == VX_OK; },
                        std::chrono::milliseconds(20000)));
  int state = -1;
  EXPECT_EQ(VX_SDK_GetState(handle, 0, &state), VX_OK);
  EXPECT_EQ(state, 1);
}

TEST_F(VxSdkDevice, RecordingsAndSnapshotsAreFilesOfTheDevicesPictures) {
  TempDir dir;
  // This login never asks for live pictures, so it has nothing to record or to capture. The rest
  // of the test uses a second login that does.
  const VX_HANDLE loggedIn = LogIn();
  char first[MAX_PATH];
  std::snprintf(first, sizeof first, "%s", dir.File("early.asf").c_str());
  EXPECT_EQ(VX_SDK_StartRecord(loggedIn, first, 2, 0, 0), VX_ERR_START_RECORD) << "no pictures yet";
  EXPECT_EQ(VX_SDK_CapturePicture(loggedIn, first), VX_ERR_SNAPSHOT);

  TestWindow window(160, 120);
  const VX_HANDLE handle = StartLive(window.Handle());
  ASSERT_TRUE(log_.WaitForCount(VX_EVENT_PICTURES, 1));
  char unwritable[] = "Q:\\no\\such\\folder\\M20240101_000000.asf";
  // The failed start must leave nothing running; otherwise the good start below would return
  // VX_ERR_RECORDING.
  EXPECT_EQ(VX_SDK_StartRecord(handle, unwritable, 2, 0, 60), VX_ERR_START_RECORD);

  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "%s", dir.File("M20240101_000000.asf").c_str());
  ASSERT_EQ(VX_SDK_StartRecord(handle, path, 2, 0, 0), VX_OK);
  EXPECT_EQ(VX_SDK_StartRecord(handle, path, 2, 0, 0), VX_ERR_RECORDING);
  int state = -1;
  EXPECT_EQ(VX_SDK_GetState(handle, 1, &state), VX_OK);
  // This query reads 0 while a recording runs and 1 once it has stopped.
  EXPECT_EQ(state, 0);
  // Counted where the pictures arrive, not where the device sends them: a loaded machine may
  // hold pictures in flight for a while.
  int shownAtStart = 0;
  ASSERT_EQ(VX_SDK_GetState(handle, 3, &shownAtStart), VX_OK);
  ASSERT_TRUE(WaitUntil([&] {
    int shown = 0;
    return VX_SDK_GetState(handle, 3, &shown) == VX_OK && shown >= shownAtStart + 20;
  }, std::chrono::milliseconds(60000)));
  EXPECT_EQ(VX_SDK_StopRecord(handle), VX_OK);
  EXPECT_EQ(VX_SDK_GetState(handle, 1, &state), VX_OK);
  EXPECT_EQ(state, 1);
  auto recording = AviReader::Open(path);
  ASSERT_TRUE(recording);
  // Twenty pictures arrived after the count was first read, so asking for ten in the file leaves a
  // margin.
  EXPECT_GE(recording->VideoFrames(), 10u);
  EXPECT_EQ(recording->Width(), 640);
  EXPECT_GT(recording->FramesPerSecond(), 5.0);
  EXPECT_LT(recording->FramesPerSecond(), 40.0);

  // A recording with a length ends by itself and says so, also when the pictures stop coming.
  char timed[MAX_PATH];
  std::snprintf(timed, sizeof timed, "%s", dir.File("A20240101_000001.asf").c_str());
  ASSERT_EQ(VX_SDK_StartRecord(handle, timed, 2, 0, 1), VX_OK);
  ASSERT_TRUE(log_.WaitForCount(VX_EVENT_RECORD_DONE, 1));
  // The event must come after the file is closed, since the file is opened here without another
  // wait.
  EXPECT_TRUE(AviReader::Open(timed));
  std::snprintf(timed, sizeof timed, "%s", dir.File("A20240101_000002.asf").c_str());
  ASSERT_EQ(VX_SDK_StartRecord(handle, timed, 2, 0, 2), VX_OK);
  // With no pictures arriving, the recorder's Add is not called, so the two-second limit has to be
  // noticed without it.
  device_.SetSilent(true);
  ASSERT_TRUE(log_.WaitForCount(VX_EVENT_RECORD_DONE, 2));
  device_.SetSilent(false);

  char bmp[MAX_PATH], jpg[MAX_PATH];
  std::snprintf(bmp, sizeof bmp, "%s", dir.File("snap.bmp").c_str());
  std::snprintf(jpg, sizeof jpg, "%s", dir.File("snap.jpg").c_str());
  ASSERT_EQ(VX_SDK_CapturePicture(handle, bmp), VX_OK);
  ASSERT_EQ(VX_SDK_CaptureJPEGPicture(handle, jpg), VX_OK);
  const std::string bitmap = ReadFileBytes(bmp);
  // A BMP file opens with a 14-byte file header and a 40-byte info header, 54 bytes together; the
  // info header is copied from offset 14.
  ASSERT_GT(bitmap.size(), 54u);
  BITMAPINFOHEADER info;
  std::memcpy(&info, bitmap.data() + 14, sizeof info);
  EXPECT_EQ(bitmap.compare(0, 2, "BM"), 0);
  EXPECT_EQ(info.biWidth, 640);
  EXPECT_EQ(info.biHeight, 480);
  EXPECT_EQ(info.biBitCount, 24);
  // BMP rows are padded to a multiple of four bytes. 640 * 3 = 1920 is one already, so the size is
  // exactly 54 + 1920 * 480 = 921654.
  EXPECT_EQ(bitmap.size(), 54u + 640u * 3 * 480);
  const std::string jpeg = ReadFileBytes(jpg);
  EXPECT_EQ(testing_support::DecodeJpeg(jpeg.data(), jpeg.size()).width, 640);
}

TEST_F(VxSdkDevice, TheJournalKeepsEveryCallAndTestsCanScriptResultsAndFireCallbacks) {
  const VX_HANDLE handle = LogIn();
  ASSERT_NE(handle, 0u);
  // Drops the login's line, so the exact list below holds just the calls made after this point.
  vx_test::ClearJournal();
  TempDir dir;
  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "%s", dir.File("x.asf").c_str());
  std::string quoted = "\"";
  // The journal writes each backslash in a string twice, so the expected path is built the same
  // way: C:\a becomes C:\\a.
  for (const char* c = path; *c; ++c) quoted += *c == '\\' ? std::string("\\\\") : std::string(1, *c);
  quoted += "\"";

  VX_SDK_TestScriptResult("VX_SDK_StartRecord", VX_ERR_START_RECORD);
  EXPECT_EQ(VX_SDK_StartRecord(handle, path, 2, 0, 30), VX_ERR_START_RECORD);
  EXPECT_EQ(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES) << "a scripted call does no work";
  EXPECT_EQ(VX_SDK_PTZPreset(handle, 12309, 4), VX_OK);
  // The call that scripted the result is not in the list, so the journal shows the caller's own
  // calls and not the test hooks.
  EXPECT_THAT(vx_test::JournalLines(),
              ElementsAre(vx_test::CallText("VX_SDK_StartRecord", {H(handle), quoted, "2", "0", "30"}) + "=" +
                              std::to_string(VX_ERR_START_RECORD),
                          vx_test::CallText("VX_SDK_PTZPreset", {H(handle), "12309", "4"}) + "=0"));

  EXPECT_EQ(VX_SDK_TestFireCallback(handle, 'E', 13, 0, 77, 0, 0), VX_ERR_STATUS_CALLBACK) << "none registered";
  ASSERT_EQ(VX_SDK_SetEventCallBack(handle, 5, &VxCallbackLog::OnEvent, &log_), VX_OK);
  EXPECT_EQ(VX_SDK_TestFireCallback(handle, 'E', 13, 0, 77, 0, 0), VX_OK);
  // Checked without waiting, so the hook may return only after the callback has run.
  ASSERT_EQ(log_.Events().size(), 1u);
  // The channel is the 5 given at registration, while the code 13 and the value 77 come from the
  // firing call.
  EXPECT_EQ(log_.Events()[0].channel, 5u);
  EXPECT_EQ(log_.Events()[0].code, 13);
  EXPECT_EQ(log_.Events()[0].value, 77);
  // The callback arrives on a thread other than the caller's, as a real event from the playing
  // thread does.
  EXPECT_NE(log_.Events()[0].thread, GetCurrentThreadId());
  EXPECT_EQ(VX_SDK_TestFireCallback(handle + 1, 'E', 13, 0, 77, 0, 0), VX_ERR_PLAY_HANDLE);
}
