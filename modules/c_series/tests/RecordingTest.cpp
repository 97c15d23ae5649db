// Recordings of a session in this process, fed by a stub camera at a camera's pace, and Init's
// frame-rate table behind the display driver check.
#include <gtest/gtest.h>

#include <memory>

#include "AviReader.h"
#include "ModuleFixture.h"
#include "SessionList.h"
#include "b_camera/FramePainter.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

namespace {

using cseries::CRtspCameraModule;

// Keeps PlainStyle's own size, which the first test reads back as 640 by 480. Painting again gives
// the same bytes, so a test can compare a recorded frame with a fresh one.
std::string Frame640() {
  fakes::FrameStyle style = fakes::PlainStyle(0x3060C0);
  return fakes::PaintFrame(style);
}

class CSeriesRecording : public ::testing::Test {
 protected:
  // The display driver check is forced to succeed, since Init takes a rate table only then and the
  // real answer depends on the machine.
  void SetUp() override {
    cseries::UseSessionCameras(StubCameras());
    SetEnvironmentVariableA("WARDVUE_SEAM_DIRECTDRAW_BLIT", "1");
  }
  // These variables belong to the whole process. They are cleared here because TearDown also runs
  // after a failed ASSERT; left set, they would make the next test's recordings fail for lack of
  // space.
  void TearDown() override {
    SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_MIN_FREE_MIB", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_SPACE_CHECK_MS", nullptr);
  }

  LoginHandle Live() {
    const LoginHandle handle = module_.Login("127.0.0.1", "admin", "pw", 9, nullptr);
    EXPECT_EQ(module_.SetEventCallBack(handle, 3, &CBlockLog::OnEvent, &log_), 1);
    EXPECT_EQ(module_.RealPlay(handle, window_.Handle()), 1);
    camera_ = LastStubCamera();
    return handle;
  }

  CRtspCameraModule module_;
  CBlockLog log_;
  testing_support::TestWindow window_{320, 240};
  StubCamera* camera_ = nullptr;
  testing_support::TempDir folder_;
};

TEST_F(CSeriesRecording, AnAsfPathIsWrittenAsAnAviOfTheCamerasJpegFramesForAtLeastFiveSeconds) {
  const LoginHandle handle = Live();
  // The frames must be flowing before StartRecord, which waits up to two seconds for one and
  // otherwise fails with -3.
  FrameFeeder feeder(camera_, Frame640(), 10);
  std::string path = folder_.File("clip.asf");
  const DWORD start = GetTickCount();
  ASSERT_EQ(module_.StartRecord(handle, &path[0], 0, 0, 3), 1);
  EXPECT_EQ(module_.StartRecord(handle, &path[0], 0, 0, 3), 1);  // already running: kept
  int state = -1;
  EXPECT_EQ(module_.GetState(handle, 1, &state), 1);
  EXPECT_EQ(state, 0);
  ASSERT_TRUE(log_.WaitForEvent(DEV_EVENT_RECORD_DONE));
  // Half a second of slack below the five seconds, but well above the three that were asked for.
  EXPECT_GE(GetTickCount() - start, 4500u);  // three seconds asked, five recorded
  EXPECT_EQ(module_.GetState(handle, 1, &state), 1);
  EXPECT_EQ(state, 1);

  std::unique_ptr<AviReader> file = AviReader::Open(folder_.File("clip.avi"));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Width() * 10000 + file->Height(), 640 * 10000 + 480);
  // Five seconds at 10 a second make about 50 frames; 30 leaves room for a slow machine.
  EXPECT_GE(file->VideoFrames(), 30u);
  std::vector<uint8_t> first;
  ASSERT_TRUE(file->ReadVideoFrame(0, &first));
  const std::string frame = Frame640();
  // The recorder stores the camera's JPEG data unchanged, without encoding it again.
  EXPECT_EQ(std::string(first.begin(), first.end()), frame);
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CSeriesRecording, StopEndsTheFileAndARecordingBeforeAnyFrameFails) {
  const LoginHandle handle = Live();
  std::string path = folder_.File("early.avi");
  EXPECT_EQ(module_.StartRecord(handle, &path[0], 0, 0, 60), -3);  // no frame within two seconds

  FrameFeeder feeder(camera_, Frame640(), 10);
  ASSERT_EQ(module_.StartRecord(handle, &path[0], 0, 0, 60), 1);
  Sleep(1000);
  EXPECT_EQ(module_.StopRecord(handle), 1);
  ASSERT_TRUE(log_.WaitForEvent(DEV_EVENT_RECORD_DONE));
  std::unique_ptr<AviReader> file = AviReader::Open(path);
  ASSERT_TRUE(file);
  EXPECT_GE(file->VideoFrames(), 1u);

  // A folder name that is no plain name is refused.
  std::string folder = "..\\up";
  EXPECT_EQ(module_.StartRecord(handle, &folder[0], 0, 0, 60), -4);
}

TEST_F(CSeriesRecording, RunningShortOfSpaceEndsTheRecordingWithAFailure) {
  const LoginHandle handle = Live();
  FrameFeeder feeder(camera_, Frame640(), 10);
  std::string path = folder_.File("full.avi");
  // More free space than a disk has, so the check before the recording refuses it at once with -4.
  SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_MIN_FREE_MIB", "999999999");
  EXPECT_EQ(module_.StartRecord(handle, &path[0], 0, 0, 60), -4);

  SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_MIN_FREE_MIB", nullptr);
  // The space is now looked at every 200 ms, so the half second of sleep below lets the recording
  // pass a check or two before the limit rises.
  SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_SPACE_CHECK_MS", "200");
  ASSERT_EQ(module_.StartRecord(handle, &path[0], 0, 0, 60), 1);
  Sleep(500);
  SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_MIN_FREE_MIB", "999999999");
  ASSERT_TRUE(log_.WaitForEvent(DEV_EVENT_RECORD_FAILED));
  // A recording ends with one kind of event: the failure comes instead of the done event, not
  // together with it.
  EXPECT_EQ(log_.CountOf(DEV_EVENT_RECORD_DONE), 0u);
}

TEST_F(CSeriesRecording, WithTheTablesSwitchOnA25FpsCameraIsRecordedAtTheTablesRate) {
  // The rates stand in the order 640, 320 and 160 wide, followed by the switch, so frames 640 wide
  // are held to 10 a second.
  const unsigned char table[4] = {10, 6, 3, 1};
  EXPECT_EQ(module_.Init(nullptr, 0, 0, const_cast<unsigned char*>(table)), 0);
  const LoginHandle handle = Live();
  FrameFeeder feeder(camera_, Frame640(), 25);
  std::string path = folder_.File("paced.avi");
  ASSERT_EQ(module_.StartRecord(handle, &path[0], 0, 0, 60), 1);
  // Frames sent before the recording began are subtracted, so that the bounds below rest on those
  // it could have taken.
  const int sentAtStart = feeder.Sent();
  Sleep(3000);
  EXPECT_EQ(module_.StopRecord(handle), 1);
  const int sent = feeder.Sent() - sentAtStart;
  std::unique_ptr<AviReader> file = AviReader::Open(path);
  ASSERT_TRUE(file);
  // About every third frame of a camera at 25 a second goes in at a table rate of 10.
  EXPECT_LE(file->VideoFrames(), static_cast<uint32_t>(sent * 6 / 10));
  // Three seconds at 25 a second send about 75 frames, so the file may hold 15 to 45; every third
  // one would be 25, while an unpaced recording would hold nearly all 75.
  EXPECT_GE(file->VideoFrames(), static_cast<uint32_t>(sent / 5));
}

TEST(CSeriesInit, TheRateTableIsTakenOnlyWhenTheDisplayDriverCanBlit) {
  CRtspCameraModule module;
  unsigned char table[4] = {1, 2, 3, 1};
  SetEnvironmentVariableA("WARDVUE_SEAM_DIRECTDRAW_BLIT", "0");
  // Init returns 0 whether or not it takes the table, so the rates are what has to be checked.
  EXPECT_EQ(module.Init(nullptr, 0, 0, table), 0);
  camshared::RecordingRateSettings rates = cseries::ModuleRates();
  // The default rates 3, 6 and 10 packed into one number, 370; the table given above would make
  // 123.
  EXPECT_EQ(rates.rate640 * 100 + rates.rate320 * 10 + rates.rate160, 3 * 100 + 6 * 10 + 10);
  EXPECT_FALSE(rates.useConfiguredRates);

  SetEnvironmentVariableA("WARDVUE_SEAM_DIRECTDRAW_BLIT", "1");
  EXPECT_EQ(module.Init(nullptr, 0, 0, table), 0);
  rates = cseries::ModuleRates();
  EXPECT_EQ(rates.rate640 * 100 + rates.rate320 * 10 + rates.rate160, 123);
  EXPECT_TRUE(rates.useConfiguredRates);
  // A null table puts the defaults back. The rates are shared by the process, so this also keeps
  // the table from reaching later tests.
  EXPECT_EQ(module.Init(nullptr, 0, 0, nullptr), 0);
  rates = cseries::ModuleRates();
  EXPECT_EQ(rates.rate640 * 100 + rates.rate320 * 10 + rates.rate160, 3 * 100 + 6 * 10 + 10);
}

}  // namespace
