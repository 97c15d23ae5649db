// Links in the record store, as the set-up step makes them: a record file, a device folder and
// a date folder that lead to "M:\outside". What they lead to is never served, listed or walked,
// by name or by time; the plain file beside them is.
#include <gtest/gtest.h>

#include <windows.h>

#include "PlaybackClient.h"
#include "RecordFixtures.h"
#include "StoreFiles.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

using namespace replaydock_test;

namespace {

const char kRecordRoot[] = "M:\\MediaRecord";
const char kPlainRoot[] = "M:\\PlainRecord";
const char kLinkedRoot[] = "M:\\LinkedRecord";

// A recording of `frames` small frames, so each file of the test has a length of its own.
std::string Recording(int frames) {
  fixtures::StreamFileLayout layout;
  layout.frames = fixtures::VideoFrames(frames, 100, 40, 1);
  layout.durationMs = uint32_t(frames) * 40;
  return fixtures::MakeStreamFile(layout);
}

std::string Streamed(const std::string& file) { return file.substr(0, file.size() - PB_TRAILER_BYTES); }

class StoreLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearStore();
    for (const char* outside : {"M:\\outside\\N1_080000_090000.264",
                                "M:\\outside\\device\\N1_080000_090000.264",
                                "M:\\outside\\date\\10.0.0.8-80-1\\N1_080000_090000.264"}) {
      ASSERT_TRUE(testing_support::WriteFileBytes(outside, Recording(7))) << outside;
    }
    // The linked root takes the place of the record root; both are plain folders.
    parked_ = MoveFileA(kRecordRoot, kPlainRoot);
    ASSERT_TRUE(parked_) << GetLastError();
    swapped_ = MoveFileA(kLinkedRoot, kRecordRoot);
    ASSERT_TRUE(swapped_) << "the set-up step made no linked record root: " << GetLastError();
    ASSERT_TRUE(WriteStoreFile(kPlain, plainFile_));
    host_ = std::make_unique<HostProcess>(AccountFlags());
    ASSERT_TRUE(host_->Ready()) << host_->Output();
    session_ = std::make_unique<Session>(host_->Port());
    ASSERT_EQ(session_->status, PB_OK);
  }

  void TearDown() override {
    session_.reset();
    host_.reset();
    DeleteFileA(StorePath(kPlain).c_str());
    if (swapped_) {
      EXPECT_TRUE(MoveFileA(kRecordRoot, kLinkedRoot));
    }
    if (parked_) {
      EXPECT_TRUE(MoveFileA(kPlainRoot, kRecordRoot));
    }
  }

  // A plain recording in the same device folder as the file link.
  const std::string kPlain = "2012_05_10\\10.0.0.6-80-1\\N1_090000_100000.264";
  const std::string plainFile_ = Recording(3);
  bool parked_ = false;
  bool swapped_ = false;
  std::unique_ptr<HostProcess> host_;
  std::unique_ptr<Session> session_;
};

}  // namespace

TEST_F(StoreLinkTest, NothingALinkLeadsToIsServedOrListed) {
  struct Case {
    const char* what;
    std::string file;  // below the record root
    RecordQuery query;
  } cases[] = {
      {"a file link", "2012_05_10\\10.0.0.6-80-1\\N1_080000_090000.264",
       MakeQuery("10.0.0.6:80-C1", 2012, 5, 10, 8 * 3600, 9 * 3600)},
      {"a device folder link", "2012_05_10\\10.0.0.7-80-1\\N1_080000_090000.264",
       MakeQuery("10.0.0.7:80-C1", 2012, 5, 10, 0, 86400)},
      {"a date folder link", "2012_05_11\\10.0.0.8-80-1\\N1_080000_090000.264",
       MakeQuery("10.0.0.8:80-C1", 2012, 5, 11, 0, 86400)},
  };
  for (const Case& c : cases) {
    {
      PlaybackClient stream(host_->Port());
      EXPECT_EQ(stream.OpenByName(StorePath(c.file)).argument, uint32_t(PB_ERR_BAD_ARG)) << c.what;
    }
    {
      PlaybackClient stream(host_->Port());
      EXPECT_EQ(stream.OpenByTime(c.query).argument, uint32_t(PB_OK)) << c.what;
      EXPECT_EQ(stream.ReadToClose().size(), 0u) << c.what;
    }
    ASSERT_TRUE(session_->client.SendRequest(PB_CMD_RECORD_QUERY, 0, 0, Bytes(&c.query, sizeof(c.query))));
    PlaybackPacketHeader reply{};
    std::string entries;
    ASSERT_TRUE(session_->client.ReadReply(&reply, &entries)) << c.what;
    EXPECT_EQ(reply.argument, uint32_t(PB_OK)) << c.what;
    EXPECT_EQ(reply.length, 0u) << c.what;
  }
  // The date folder link is not walked for devices either.
  ASSERT_TRUE(session_->client.SendRequest(PB_CMD_DEVICE_LIST, 0, 0));
  PlaybackPacketHeader reply{};
  std::string entries;
  ASSERT_TRUE(session_->client.ReadReply(&reply, &entries));
  EXPECT_EQ(entries.find("10.0.0.8:80-C1"), std::string::npos);
  EXPECT_NE(entries.find("10.0.0.6:80-C1"), std::string::npos);
}

TEST_F(StoreLinkTest, ThePlainFileBesideALinkIsServedByNameAndByTime) {
  PlaybackClient byName(host_->Port());
  EXPECT_EQ(byName.OpenByName(StorePath(kPlain)).argument, uint32_t(PB_OK));
  EXPECT_TRUE(byName.ReadToClose() == Streamed(plainFile_));
  PlaybackClient byTime(host_->Port());
  EXPECT_EQ(byTime.OpenByTime(MakeQuery("10.0.0.6:80-C1", 2012, 5, 10, 0, 86400)).argument, uint32_t(PB_OK));
  const std::string got = byTime.ReadToClose();
  EXPECT_TRUE(got == Streamed(plainFile_)) << got.size() << " bytes, not the plain file's "
                                           << Streamed(plainFile_).size();
}
