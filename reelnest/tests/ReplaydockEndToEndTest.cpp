// Replaycall, as Reelnest uses it, against the real playback server.
#include <gtest/gtest.h>

#include <cstring>

#include "RecordFixtures.h"
#include "ReplaycallSupport.h"
#include "StoreFiles.h"
#include "support/HostProcess.h"

using namespace replaydock_test;

namespace {
constexpr long kWaitMs = 20000;
const std::string kFile = "2012_05_09\\10.0.0.5-80-1\\N1_080000_090000.264";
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
