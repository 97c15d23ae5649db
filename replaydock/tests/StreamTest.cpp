// Play and download streams from the record store on drive M: of the test prefix.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "PlaybackClient.h"
#include "RecordFixtures.h"
#include "StoreFiles.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

using namespace replaydock_test;

namespace {

const std::string kDay = "2012_05_09\\10.0.0.5-80-1\\";

// The session stays open during a test because the host serves streams only to an address that is
// logged in. Members are destroyed in reverse order, so the session closes before its host goes
// away.
class StreamTest : public ::testing::Test {
 protected:
  // The store is emptied before the host starts. A failed ASSERT here keeps googletest from
  // running the test body, so the bodies may use both pointers unchecked.
  void SetUp() override {
    ClearStore();
    host_ = std::make_unique<HostProcess>(AccountFlags(flags_));
    ASSERT_TRUE(host_->Ready()) << host_->Output();
    session_ = std::make_unique<Session>(host_->Port());
    ASSERT_EQ(session_->status, PB_OK);
  }

  std::vector<std::string> flags_;
  std::unique_ptr<HostProcess> host_;
  std::unique_ptr<Session> session_;
};

// The time between frames is a whole-number division, so frames must not be 0 and should divide
// durationMs: 3600000 ms over 100 frames gives 36000 ms each.
fixtures::StreamFileLayout Recording(int frames, size_t size, uint32_t durationMs) {
  fixtures::StreamFileLayout layout;
  layout.frames = fixtures::VideoFrames(frames, size, durationMs / uint32_t(frames), 10);
  layout.durationMs = durationMs;
  return layout;
}

}  // namespace

TEST_F(StreamTest, PlaysAndDownloadsAStreamFileByteForByteUpToItsTrailer) {
  fixtures::StreamFileLayout layout = Recording(50, 3000, 10000);
  // One audio frame and one with an unknown mark are mixed in, to show that the bytes are passed
  // on whatever the frames are.
  layout.frames[7].magic = PB_MAGIC_AUDIO;
  layout.frames[8].magic = "ABCD";
  const std::string file = fixtures::MakeStreamFile(layout);
  ASSERT_TRUE(WriteStoreFile(kDay + "N1_080000_090000.264", file));
  // Play and download must deliver the same bytes; only the command echoed in the reply differs.
  for (bool download : {false, true}) {
    PlaybackClient stream(host_->Port());
    const PlaybackPacketHeader reply =
        stream.OpenByName(StorePath(kDay + "N1_080000_090000.264"), download);
    EXPECT_EQ(reply.command, uint32_t(download ? PB_CMD_DOWNLOAD : PB_CMD_PLAY));
    EXPECT_EQ(reply.argument, uint32_t(PB_OK));
    EXPECT_LT(reply.argument2, uint32_t(PB_STREAM_IDS));
    // The host closes the connection at the end of the recording, which is how ReadToClose knows
    // that it has everything. The trailer is the one part not sent.
    EXPECT_EQ(stream.ReadToClose(), file.substr(0, file.size() - PB_TRAILER_BYTES));
  }
  // A name in other letters and with forward slashes is the same file.
  PlaybackClient stream(host_->Port());
  EXPECT_EQ(stream.OpenByName("m:/mediarecord/2012_05_09/10.0.0.5-80-1/n1_080000_090000.264")
                .argument,
            uint32_t(PB_OK));
  EXPECT_EQ(stream.ReadToClose().size(), file.size() - PB_TRAILER_BYTES);
}

TEST_F(StreamTest, ConvertsAnAviRecordingToStreamFrames) {
  fixtures::AviFileLayout layout;
  layout.chunks = fixtures::AviChunks(5, 2000, 2, true);
  ASSERT_TRUE(WriteStoreFile(kDay + "A1_080000_090000.avi", fixtures::MakeAviFile(layout)));
  PlaybackClient stream(host_->Port());
  ASSERT_EQ(stream.OpenByName(StorePath(kDay + "A1_080000_090000.avi")).argument, uint32_t(PB_OK));
  StreamFileHeader header{};
  ASSERT_TRUE(stream.ReadStreamHeader(&header));
  EXPECT_EQ(std::string(header.magic, 4), "HXVS");
  EXPECT_EQ(header.width, 352u);
  EXPECT_EQ(header.height, 288u);
  EXPECT_EQ(header.flag, uint32_t(PB_AUDIO_G726));
  // Chunks alternate, so chunk 2 * i is the video and 2 * i + 1 the audio of round i, and the
  // frames must arrive in that order.
  for (int i = 0; i < 5; ++i) {
    PlaybackClient::Frame video, audio;
    ASSERT_TRUE(stream.ReadFrame(&video));
    EXPECT_EQ(std::string(video.header.magic, 4), "HXVF");
    // Times count from the end of the first frame: 40, 80 up to 200 ms for video, and on their own
    // count 20 up to 100 ms for audio.
    EXPECT_EQ(video.header.timeMs, uint32_t(40 * (i + 1)));
    // Frames 0, 2 and 4 carry flag 1.
    EXPECT_EQ(video.header.flag, i % 2 == 0 ? 1u : 0u);
    EXPECT_EQ(video.payload, layout.chunks[size_t(2 * i)].data);
    ASSERT_TRUE(stream.ReadFrame(&audio));
    EXPECT_EQ(std::string(audio.header.magic, 4), "HXAF");
    EXPECT_EQ(audio.header.timeMs, uint32_t(20 * (i + 1)));
    // Audio data arrives behind four extra bytes. The length is spelled out because the literal
    // starts with a NUL and would otherwise be empty.
    EXPECT_EQ(audio.payload, std::string("\x00\x01\x14\x00", 4) + layout.chunks[size_t(2 * i + 1)].data);
  }
  EXPECT_TRUE(stream.WaitForClose());
}

TEST_F(StreamTest, RefusesPathsOutsideTheStoreBeforeAnyReply) {
  // This recording really exists, so the refused spellings of its path below are refused for their
  // form and not for a missing file.
  ASSERT_TRUE(WriteStoreFile(kDay + "N1_080000_090000.264",
                             fixtures::MakeStreamFile(Recording(5, 100, 1000))));
  // A file beside the store root, reachable by every trick below.
  ASSERT_TRUE(testing_support::WriteFileBytes("M:\\secret.264",
                                              fixtures::MakeStreamFile(Recording(5, 100, 1000))));
  // The tricks are parent folders with either slash, a network share, device prefixes, a stream
  // name behind a colon, a path relative to the drive, another drive and a bare name.
  const char* refused[] = {
      "M:\\secret.264",
      "M:\\MediaRecord\\..\\secret.264",
      "M:\\MediaRecord\\2012_05_09\\..\\..\\secret.264",
      "M:/MediaRecord/../secret.264",
      "\\\\127.0.0.1\\m$\\secret.264",
      "\\\\?\\M:\\MediaRecord\\2012_05_09\\10.0.0.5-80-1\\N1_080000_090000.264",
      "\\\\.\\M:\\secret.264",
      "M:\\MediaRecord\\2012_05_09\\10.0.0.5-80-1\\N1_080000_090000.264:alt",
      "M:MediaRecord\\x.264:",
      "C:\\windows\\win.ini",
      "secret.264",
  };
  // Each path gets its own connection, since the host answers a refusal with an error and then
  // closes.
  for (const char* path : refused) {
    PlaybackClient stream(host_->Port());
    const PlaybackPacketHeader reply = stream.OpenByName(path);
    EXPECT_EQ(reply.argument, uint32_t(PB_ERR_BAD_ARG)) << path;
    EXPECT_TRUE(stream.WaitForClose()) << path;
  }
}

TEST_F(StreamTest, OpensNeedASessionOfTheSameAddressAndAGoodRequest) {
  const std::string path = StorePath(kDay + "N1_080000_090000.264");
  ASSERT_TRUE(WriteStoreFile(kDay + "N1_080000_090000.264",
                             fixtures::MakeStreamFile(Recording(5, 100, 1000))));
  {
    // Another loopback address reaches the same host but has no session, so even a good path is
    // refused.
    PlaybackClient stranger(host_->Port(), "127.0.0.2");
    EXPECT_EQ(stranger.OpenByName(path).argument, uint32_t(PB_ERR_LOGIN_REFUSED));
  }
  const RecordQuery query = MakeQuery("10.0.0.5:80-C1", 2012, 5, 9, 0, 86400);
  // The sizes 59 and 61 lie on either side of the 60 bytes a query takes, so neither a short nor a
  // long payload passes. The reply still echoes the command that was sent.
  struct Case {
    const char* what;
    uint32_t command, mode;
    std::string payload;
  } cases[] = {
      {"mode 2", PB_CMD_PLAY, 2, path},
      {"by time, 59 bytes", PB_CMD_PLAY, PB_OPEN_BY_TIME, Bytes(&query, 59)},
      {"by time, 61 bytes", PB_CMD_DOWNLOAD, PB_OPEN_BY_TIME, Bytes(&query, 60) + "x"},
      {"by name, NUL inside", PB_CMD_PLAY, PB_OPEN_BY_NAME, path + std::string(1, '\0') + "x"},
      {"by name, empty", PB_CMD_PLAY, PB_OPEN_BY_NAME, ""},
  };
  for (const Case& c : cases) {
    PlaybackClient stream(host_->Port());
    const PlaybackPacketHeader reply = stream.Open(c.command, c.mode, c.payload);
    EXPECT_EQ(reply.command, c.command) << c.what;
    EXPECT_EQ(reply.argument, uint32_t(PB_ERR_BAD_ARG)) << c.what;
  }
  session_.reset();  // the session ends: streams are refused again
  bool refused = false;
  // The host learns of the closed session in its own time, so an early attempt may still be
  // served. The loop tries up to 100 new connections and stops at the first refusal.
  for (int attempt = 0; attempt < 100 && !refused; ++attempt) {
    PlaybackClient stream(host_->Port());
    refused = stream.OpenByName(path).argument == PB_ERR_LOGIN_REFUSED;
  }
  EXPECT_TRUE(refused);
}

TEST_F(StreamTest, AFileOfAnotherKindOrNoFileEndsTheStreamAfterTheReply) {
  ASSERT_TRUE(WriteStoreFile(kDay + "N1_080000_090000.asf", std::string(300000, 'x')));
  // All three paths lie inside the store, so the reply is PB_OK; that the file can't be streamed
  // shows only as a close without data.
  for (const char* name : {"N1_080000_090000.asf", "missing.264", "missing.avi"}) {
    PlaybackClient stream(host_->Port());
    EXPECT_EQ(stream.OpenByName(StorePath(kDay + name)).argument, uint32_t(PB_OK)) << name;
    EXPECT_EQ(stream.ReadToClose(), "") << name;
  }
  // A new login proves that the host has survived the failed streams.
  Session still(host_->Port());
  EXPECT_EQ(still.status, PB_OK);
}

TEST_F(StreamTest, ByTimeStreamsTrimTheWindowAndSkipFilesOfAnotherSize) {
  // 08:00-09:00 in 100 frames of 36 s; the window 08:30-08:45 starts at 50% and ends at 75%.
  const size_t frameSize = 40000;
  fixtures::StreamFileLayout first = Recording(100, frameSize, 3600000);
  for (auto& frame : first.frames) frame.indexed = true;
  const std::string firstFile = fixtures::MakeStreamFile(first);
  ASSERT_TRUE(WriteStoreFile(kDay + "N1_080000_090000.264", firstFile));
  // Then 09:00-09:10 in another picture size.
  fixtures::StreamFileLayout other = Recording(10, 4000, 1000);
  // The first file is 640 wide, so this width makes the second one unfit for the same stream.
  other.width = 1280;
  ASSERT_TRUE(WriteStoreFile(kDay + "N1_090000_091000.264", fixtures::MakeStreamFile(other)));

  // Each call opens its own stream and gathers frame times until no further frame can be read.
  auto play = [&](int start, int end) {
    PlaybackClient stream(host_->Port());
    EXPECT_EQ(stream.OpenByTime(MakeQuery("10.0.0.5:80-C1", 2012, 5, 9, start, end)).argument,
              uint32_t(PB_OK));
    StreamFileHeader header{};
    EXPECT_TRUE(stream.ReadStreamHeader(&header));
    EXPECT_EQ(header.width, 640u);
    std::vector<uint32_t> times;
    PlaybackClient::Frame frame;
    while (stream.ReadFrame(&frame)) times.push_back(frame.header.timeMs);
    return times;
  };
  const std::vector<uint32_t> trimmed = play(8 * 3600 + 1800, 8 * 3600 + 2700);
  ASSERT_FALSE(trimmed.empty());
  // Frames are 36000 ms apart, so half of the hour is frame 50: 50 * 36000 = 1800000.
  EXPECT_EQ(trimmed.front(), 1800000u);  // the first key frame at 50%
  // Frames stop once the read position reaches 75% of the file's size.
  const uint64_t limit = firstFile.size() * 75 / 100;
  // Frame n starts at 16 + n * (16 + 40000) bytes, behind the 16-byte file header. The division
  // finds the last frame that starts at or before the limit.
  const uint32_t lastFrame = uint32_t((limit - 16) / (16 + frameSize));
  // If the limit lay behind frame 99, the check below would pass without any trim at the end.
  ASSERT_LT(lastFrame, 99u);
  EXPECT_EQ(trimmed.back(), lastFrame * 36000u);

  // This window covers both files in full, so a missing second file can only be due to its picture
  // size.
  const std::vector<uint32_t> both = play(8 * 3600, 9 * 3600 + 600);
  ASSERT_EQ(both.size(), 100u);  // the file of the other size is left out
  EXPECT_EQ(both.back(), 99 * 36000u);
}

// The file lies in a temporary folder outside the store. The same path is refused first, then
// listed by a record query, then accepted, so the listing is what opens it.
TEST(ListedPathTest, APathTheHostListedMayBePlayedByName) {
  testing_support::TempDir folder;
  const std::string path = folder.File("N1_080000_090000.264");
  fixtures::StreamFileLayout layout;
  layout.frames = fixtures::VideoFrames(3, 100, 40, 1);
  // Padding as long as a trailer takes the trailer's place, to show that the host doesn't simply
  // cut that many bytes off the end.
  layout.trailer = false;
  layout.padding = PB_TRAILER_BYTES;
  ASSERT_TRUE(testing_support::WriteFileBytes(path, fixtures::MakeStreamFile(layout)));
  HostProcess host(AccountFlags({"--record", path}));
  ASSERT_TRUE(host.Ready());
  Session session(host.Port());
  ASSERT_EQ(session.status, PB_OK);
  {
    PlaybackClient stream(host.Port());
    EXPECT_EQ(stream.OpenByName(path).argument, uint32_t(PB_ERR_BAD_ARG));
  }
  const RecordQuery query = MakeQuery("10.0.0.5:80-C1", 2012, 5, 9, 0, 86400);
  ASSERT_TRUE(session.client.SendRequest(PB_CMD_RECORD_QUERY, 0, 0, Bytes(&query, sizeof(query))));
  PlaybackPacketHeader reply{};
  std::string entries;
  ASSERT_TRUE(session.client.ReadReply(&reply, &entries));
  // The reply holds exactly one entry, the path given with --record.
  ASSERT_EQ(reply.length, sizeof(RecordFileEntry));
  PlaybackClient stream(host.Port());
  EXPECT_EQ(stream.OpenByName(path).argument, uint32_t(PB_OK));
  // Nothing is held back: 16 bytes of header, 3 * 116 = 348 of frames and the whole padding.
  EXPECT_EQ(stream.ReadToClose().size(), 16 + 3 * (16 + 100) + size_t(PB_TRAILER_BYTES));
}
