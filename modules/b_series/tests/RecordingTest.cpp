// Recording and snapshots through Switchyard: AVI files of the live pictures and sound, the end
// of a recording as an event, free space through its seam, and JPEG snapshots.
#include <gtest/gtest.h>

#include <string>

#include "AviFacts.h"
#include "LiveRoadFixture.h"
#include "support/TestWindow.h"

using testing_support::TestWindow;
using testing_support::WaitUntil;

namespace {

// Passed to Qiv_GetState to ask about recording; the tests below read 0 while a recording runs and
// 1 when none does.
constexpr unsigned kWhatRecording = 1;

// The seams are environment variables of the whole process, so a value left behind would reach the
// next test. The fixture clears both, including after an ASSERT that leaves a test halfway.
class Recording : public LiveRoad {
 protected:
  void TearDown() override {
    SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_MIN_FREE_MIB", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_SPACE_CHECK_MS", nullptr);
    LiveRoad::TearDown();
  }
  // Starts from -1, a value neither expectation accepts, so a query that never fills in the state
  // cannot pass for 0 (recording) or 1 (idle).
  int NotRecording(LoginHandle handle) {
    int state = -1;
    Qiv_GetState(handle, kWhatRecording, &state);
    return state;
  }
  bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
};

// Small pictures keep encoding and file writing light; the width of 320 is checked again in the
// finished AVI.
fakes::FrameStyle Small() {
  fakes::FrameStyle style;
  style.width = 320;
  style.height = 240;
  style.barWidth = 16;
  return style;
}

}  // namespace

TEST_F(Recording, AShortRecordingRunsFiveSecondsAndEndsWithRecordDone) {
  camera_.SetFrameStyle(Small());
  camera_.SetAudioPackets({std::string(160, '\x21'), std::string(160, '\x12')}, 100, true);
  TestWindow window(320, 240);
  const LoginHandle handle = StartLive(camera_, window.Handle());
  ASSERT_TRUE(program_->WaitForPicture(handle, dir_.File("first.jpg")));

  // Asks for .asf on purpose: the module writes front.avi instead, and the checks below expect no
  // file under the name that was passed.
  std::string path = dir_.File("front.asf");
  const ULONGLONG start = GetTickCount64();
  ASSERT_EQ(Qiv_StartRecord(handle, &path[0], 0, 0, 2), 1);
  EXPECT_EQ(NotRecording(handle), 0);
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_RECORD_DONE, 1, 30000));
  // The bound of 4900 leaves 100 ms below the five seconds, because GetTickCount64 moves in coarse
  // steps and the two readings may round differently.
  const ULONGLONG took = GetTickCount64() - start;
  EXPECT_GE(took, 4900u) << "lengths below 5 seconds become 5";
  EXPECT_EQ(log_.CountOf(DEV_EVENT_RECORD_FAILED), 0u);
  EXPECT_EQ(NotRecording(handle), 1);

  EXPECT_FALSE(Exists(path));
  const AviFacts facts = ReadAviFacts(dir_.File("front.avi"));
  ASSERT_TRUE(facts.ok);
  EXPECT_EQ(facts.width, 320);
  // The rate is what the module took in, which a busy machine keeps below the camera's 25;
  // pictures over rate is the five seconds.
  EXPECT_LE(facts.Fps(), 25.0);
  EXPECT_GE(facts.Fps(), 3.0);
  // Length is pictures divided by rate: 75 chunks at 15 per second give 5.0 seconds. The limits of
  // 3.5 and 7.0 accept a slow machine but still fail a file whose rate does not fit its picture
  // count.
  EXPECT_GE(facts.videoChunks, 15u);
  EXPECT_GE(facts.videoChunks / facts.Fps(), 3.5);
  EXPECT_LE(facts.videoChunks / facts.Fps(), 7.0);
  EXPECT_TRUE(facts.hasAudio);
  EXPECT_GT(facts.audioBytes, 0u);
  EXPECT_EQ(Qiv_StopRecord(handle), 1) << "nothing records: still 1";
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}

TEST_F(Recording, TooLittleFreeSpaceRefusesAStartAndEndsARecordingWithRecordFailed) {
  camera_.SetFrameStyle(Small());
  TestWindow window(320, 240);
  const LoginHandle handle = StartLive(camera_, window.Handle());
  ASSERT_TRUE(program_->WaitForPicture(handle, dir_.File("first.jpg")));

  // A minimum no disk can meet, so the start is refused with -4 whatever machine runs the test,
  // and no empty file may be left behind.
  SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_MIN_FREE_MIB", "999999999999");
  std::string refused = dir_.File("refused.avi");
  EXPECT_EQ(Qiv_StartRecord(handle, &refused[0], 0, 0, 60), -4);
  EXPECT_FALSE(Exists(refused));
  EXPECT_EQ(NotRecording(handle), 1);

  SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_MIN_FREE_MIB", nullptr);
  // Shortens the pause between space checks before the recording starts, so the shortage made
  // further down is noticed within the wait.
  SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_SPACE_CHECK_MS", "200");
  std::string path = dir_.File("short.avi");
  ASSERT_EQ(Qiv_StartRecord(handle, &path[0], 0, 0, 60), 1);
  // Pictures are in the file (past its header and the writer's 4 KB buffer) before the disk
  // runs short: a busy machine may take longer than any fixed pause to write the first.
  const size_t started = testing_support::ReadFileBytes(path).size();
  ASSERT_TRUE(WaitUntil([&] { return testing_support::ReadFileBytes(path).size() > started + 4096; }));
  // Raised while the recording runs, which works only because the module reads the seam again at
  // its checks. The requested 60 seconds keep the normal end, with its RECORD_DONE, out of the
  // way.
  SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_MIN_FREE_MIB", "999999999999");
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_RECORD_FAILED, 1));
  EXPECT_EQ(log_.CountOf(DEV_EVENT_RECORD_DONE), 0u);
  EXPECT_EQ(NotRecording(handle), 1);
  const AviFacts facts = ReadAviFacts(path);
  EXPECT_TRUE(facts.ok) << "the file is closed whole";
  EXPECT_GT(facts.videoChunks, 0u);
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}

TEST_F(Recording, StopRecordEndsWithRecordDoneAndSnapshotsNeedAPicture) {
  camera_.SetFrameStyle(Small());
  const LoginHandle handle = LogIn(camera_);
  // This test begins with a login alone, so it registers the log itself; the wait for RECORD_DONE
  // at the end depends on it.
  ASSERT_EQ(Qiv_SetEventCallBack(handle, 3, &CallbackLog::OnEvent, &log_), 1);
  std::string snap = dir_.File("early.jpg");
  EXPECT_EQ(Qiv_CaptureJPEGPicture(handle, &snap[0]), 0);
  EXPECT_FALSE(Exists(snap));
  std::string path = dir_.File("none.avi");
  EXPECT_EQ(Qiv_StartRecord(handle, &path[0], 0, 0, 60), 0) << "no live video";

  TestWindow window(320, 240);
  ASSERT_EQ(Qiv_RealPlay(handle, window.Handle()), 1);
  snap = dir_.File("live.jpg");
  // Live video has started but its first picture may not be there yet, so the capture is repeated
  // until it returns 1.
  ASSERT_TRUE(WaitUntil([&] { return Qiv_CaptureJPEGPicture(handle, &snap[0]) == 1; }));
  const std::string jpeg = testing_support::ReadFileBytes(snap);
  ASSERT_GT(jpeg.size(), 4u);
  // A whole JPEG starts with the marker FF D8 and ends with FF D9; checking both ends catches a
  // snapshot that was cut short.
  EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");

  // The same call with the same path returned 0 before live video; the refusal must not get in the
  // way of a later start.
  ASSERT_EQ(Qiv_StartRecord(handle, &path[0], 0, 0, 60), 1);
  // Long enough for some pictures and far short of the 60 seconds asked for, so it is the stop
  // that ends the recording.
  Sleep(600);
  EXPECT_EQ(Qiv_StopRecord(handle), 1);
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_RECORD_DONE, 1));
  EXPECT_TRUE(ReadAviFacts(path).ok);
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}
