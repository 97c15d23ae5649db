// Replaycall, as Reelnest uses it, and the Reelnest dialog itself, against the real playback
// server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "DialogDriver.h"
#include "RecordFixtures.h"
#include "ReplaycallSupport.h"
#include "StoreFiles.h"
#include "support/HostProcess.h"

using namespace replaydock_test;
using testing_support::WaitFor;

namespace {
constexpr long kWaitMs = 20000;
const std::string kFile = "2012_05_09\\10.0.0.5-80-1\\N1_080000_090000.264";

// A ".264" recording of 40 s: 1000 video frames of 32 KiB, 40 ms apart, every 10th a key frame
// in the index, and a sound frame after every 5th.
std::string LongRecording() {
  fixtures::StreamFileLayout layout;
  int video = 0;
  for (const fixtures::StreamFrame& frame : fixtures::VideoFrames(1000, 32768, 40, 10)) {
    layout.frames.push_back(frame);
    if (++video % 5 != 0) continue;
    fixtures::StreamFrame sound;
    sound.magic = PB_MAGIC_AUDIO;
    sound.timeMs = frame.timeMs;
    sound.payload.assign(164, 'a');
    layout.frames.push_back(sound);
  }
  layout.durationMs = 40000;
  return fixtures::MakeStreamFile(layout);
}

// The Reelnest dialog logged in to the playback server, whose store holds the long recording,
// with the recordings of its day listed.
class ReelnestOnReplaydock : public reel_test::DialogDriver {
 protected:
  void SetUp() override {
    ClearStore();
    recording = LongRecording();
    ASSERT_TRUE(WriteStoreFile(kFile, recording));
    host = std::make_unique<HostProcess>(AccountFlags());
    ASSERT_TRUE(host->Ready()) << host->Output();
    OpenDialog("none");  // the LAN search sends nothing
    LogIn(static_cast<unsigned short>(host->Port()), "viewer", "watch-only", 1);
    QueryDay(2012, 5, 9, 1);
  }

  std::string recording;
  std::unique_ptr<HostProcess> host;
};

}  // namespace

TEST(ReplaydockEndToEnd, LoginListsQueryPlayToTheEndAndDownload) {
  ClearStore();
  fixtures::StreamFileLayout layout;
  layout.frames = fixtures::VideoFrames(25, 1000, 40, 10);
  layout.durationMs = 1000;
  const std::string file = fixtures::MakeStreamFile(layout);
  ASSERT_TRUE(WriteStoreFile(kFile, file));
  HostProcess host(AccountFlags());
  ASSERT_TRUE(host.Ready()) << host.Output();

  LibraryScope library;
  CallbackLog log;
  uint32_t login = 0;
  ASSERT_EQ(Replaycall_Login(&login, "127.0.0.1", static_cast<unsigned short>(host.Port()), "viewer", "watch-only",
                             nullptr),
            RC_OK);
  Replaycall_SetDevListCallBack(login, &CallbackLog::OnList, &log);
  Replaycall_SetRecListCallBack(login, &CallbackLog::OnList, &log);
  ASSERT_EQ(Replaycall_GetDevList(login), RC_OK);
  ASSERT_TRUE(log.WaitFor([&] { return log.lists.size() == 1; }, kWaitMs));
  ASSERT_EQ(log.lists[0].size(), sizeof(PlaybackDeviceEntry));
  EXPECT_STREQ(log.lists[0].data() + 4, "10.0.0.5:80-C1");

  RecordQuery query{};
  query.deviceIndex = 1;
  std::strcpy(query.deviceName, "10.0.0.5:80-C1");
  query.year = 2012;
  query.month = 5;
  query.day = 9;
  query.windowEnd = 86399;
  ASSERT_EQ(Replaycall_Query(login, &query), RC_OK);
  ASSERT_TRUE(log.WaitFor([&] { return log.lists.size() == 2; }, kWaitMs));
  ASSERT_EQ(log.lists[1].size(), sizeof(RecordFileEntry));
  RecordFileEntry record;
  std::memcpy(&record, log.lists[1].data(), sizeof record);
  const std::string path(record.path, strnlen(record.path, sizeof record.path));

  uint32_t play = 0;
  ASSERT_EQ(Replaycall_OpenByName(&play, login, RC_OPEN_PLAY, nullptr, path.c_str(), static_cast<int>(path.size())),
            RC_OK);
  Replaycall_SetStateCallBack(play, &CallbackLog::OnState, &log);
  Replaycall_SetRate(play, 7);
  ASSERT_EQ(Replaycall_Play(play), RC_OK);
  ASSERT_TRUE(log.WaitFor([&] { return !log.states.empty(); }, kWaitMs));
  EXPECT_EQ(log.states[0], RC_STATE_ENDED);
  int video = 0;
  Replaycall_TestFrameCounts(play, &video, nullptr, nullptr);
  EXPECT_EQ(video, 25);
  Replaycall_Close(play);

  uint32_t download = 0;
  ASSERT_EQ(Replaycall_OpenByName(&download, login, RC_OPEN_DOWNLOAD, nullptr, path.c_str(),
                                  static_cast<int>(path.size())),
            RC_OK);
  Replaycall_SetDownLoadCallBack(download, &CallbackLog::OnDownload, &log);
  ASSERT_TRUE(log.WaitFor([&] { return log.downloadEnded; }, kWaitMs));
  EXPECT_EQ(log.downloaded.substr(0, 4), "HXVS");
  EXPECT_EQ(log.downloaded, file.substr(0, file.size() - PB_TRAILER_BYTES));
  Replaycall_Close(download);
  Replaycall_Logout(login);
}

TEST_F(ReelnestOnReplaydock, PlayByTimeStepSoundThePositionSliderAndDownloadWorkThroughTheDialog) {
  // By time: the device's day, found by the server in its store.
  SetByTime(true);
  ASSERT_EQ(RowText(IDC_RECORD_LIST, 0, 1), "10.0.0.5:80-C1");
  PlayRow(0);
  const uint32_t byTime = dialog->PlayHandle(0);

  // Step pauses and shows a frame a press; with the sound on, the sound of those frames plays.
  Click(IDC_STEP);
  ASSERT_TRUE(WaitFor([&] { return VideoFrames(byTime) > 0; }, kWaitMs));
  Sleep(300);
  const int paused = VideoFrames(byTime);
  Click(IDC_SOUND);
  for (int i = 0; i < 12; ++i) Click(IDC_STEP);
  ASSERT_TRUE(WaitFor([&] { return VideoFrames(byTime) == paused + 12; }, kWaitMs));
  EXPECT_GE(AudioPlayed(byTime), 2);
  Click(IDC_STOP);
  EXPECT_EQ(dialog->PlayHandle(0), 0u);

  // By file at 8 times the pace: the slider's 90 % leaves out most of the 1000 frames.
  SetByTime(false);
  PlayRow(0);
  const int window = dialog->CurrentWindow();
  const uint32_t byFile = dialog->PlayHandle(window);
  for (int i = 0; i < 3; ++i) Click(IDC_FASTER);
  ASSERT_TRUE(WaitFor([&] { return VideoFrames(byFile) > 0; }, kWaitMs));
  dialog->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 90), reinterpret_cast<LPARAM>(Item(IDC_POSITION)));
  int shown = 0;
  ASSERT_TRUE(WaitFor([&] {
    shown = std::max(shown, VideoFrames(byFile));
    return dialog->PlayHandle(window) == 0;
  }, 60000));
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 900);

  // The download: every byte the server sends of the file (all but its index), under its name.
  SelectRecordRow(0);
  const std::string target = work.File("recording.h264");
  DownloadTo(target);
  EXPECT_EQ(DownloadOutcome(), "Download complete: " + target);
  const std::string saved = testing_support::ReadFileBytes(target);
  EXPECT_EQ(saved.size(), recording.size() - PB_TRAILER_BYTES);
  EXPECT_TRUE(saved == recording.substr(0, recording.size() - PB_TRAILER_BYTES));
}
