// Seek and position requests on running streams, and stopping a server with streams open.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "PlaybackClient.h"
#include "RecordFixtures.h"
#include "StoreFiles.h"
#include "support/HostProcess.h"

using namespace replaydock_test;

namespace {

const std::string kFile = "2012_05_09\\10.0.0.5-80-1\\N1_080000_090000.264";

// `frames` frames of 100 KB one second apart, each one indexed.
std::string Recording(int frames) {
  fixtures::StreamFileLayout layout;
  layout.frames = fixtures::VideoFrames(frames, 100 * 1024, 1000, 1);
  layout.durationMs = uint32_t(frames) * 1000;
  return fixtures::MakeStreamFile(layout);
}

class SteeringTest : public ::testing::Test {
 protected:
  void Start(int frames, std::vector<std::string> flags = {}) {
    ClearStore();
    ASSERT_TRUE(WriteStoreFile(kFile, Recording(frames)));
    host_ = std::make_unique<HostProcess>(AccountFlags(flags));
    ASSERT_TRUE(host_->Ready()) << host_->Output();
    session_ = std::make_unique<Session>(host_->Port());
    ASSERT_EQ(session_->status, PB_OK);
  }

  // Opens a play stream and reads its header and first frame.
  uint32_t OpenStream(PlaybackClient& stream) {
    const PlaybackPacketHeader reply = stream.OpenByName(StorePath(kFile));
    EXPECT_EQ(reply.argument, uint32_t(PB_OK));
    StreamFileHeader header{};
    PlaybackClient::Frame first;
    EXPECT_TRUE(stream.ReadStreamHeader(&header));
    EXPECT_TRUE(stream.ReadFrame(&first));
    EXPECT_EQ(first.header.timeMs, 0u);
    return reply.argument2;
  }

  static std::vector<uint32_t> RestOfTimes(PlaybackClient& stream) {
    std::vector<uint32_t> times;
    PlaybackClient::Frame frame;
    while (stream.ReadFrame(&frame)) times.push_back(frame.header.timeMs);
    return times;
  }

  std::unique_ptr<HostProcess> host_;
  std::unique_ptr<Session> session_;
};

}  // namespace

TEST_F(SteeringTest, SeekFiftyMovesToHalfTheDuration) {
  ASSERT_NO_FATAL_FAILURE(Start(100));
  PlaybackClient stream(host_->Port());
  const uint32_t id = OpenStream(stream);
  ASSERT_TRUE(session_->client.SendRequest(PB_CMD_SEEK, 50, id));
  const std::vector<uint32_t> times = RestOfTimes(stream);
  ASSERT_FALSE(times.empty());
  EXPECT_EQ(times.back(), 99000u);
  size_t jump = 0;
  for (size_t i = 1; i < times.size(); ++i) {
    if (times[i] != times[i - 1] + 1000) jump = i;
  }
  ASSERT_NE(jump, 0u) << "the stream never moved";
  EXPECT_EQ(times[jump], 50000u);
  EXPECT_LT(times[jump - 1], 49000u);
}

TEST_F(SteeringTest, PositionsStayRightPastFortyTwoMegabytes) {
  ASSERT_NO_FATAL_FAILURE(Start(600));  // about 60 MB
  PlaybackClient stream(host_->Port());
  const uint32_t id = OpenStream(stream);
  PlaybackClient::Frame frame;
  for (int i = 1; i < 450; ++i) ASSERT_TRUE(stream.ReadFrame(&frame));  // 45 MB read
  ASSERT_TRUE(session_->client.SendRequest(PB_CMD_GET_POS, 0, id));
  // The sender answers after its next frame: keep reading the stream meanwhile.
  while (!session_->client.DataWithin(0) && stream.ReadFrame(&frame)) {
  }
  PlaybackPacketHeader reply{};
  std::string none;
  ASSERT_TRUE(session_->client.ReadReply(&reply, &none));
  EXPECT_EQ(reply.command, uint32_t(PB_CMD_GET_POS));
  EXPECT_EQ(reply.argument, uint32_t(PB_OK));
  EXPECT_GE(reply.argument2, 74u);
  EXPECT_LE(reply.argument2, 100u);
}

TEST_F(SteeringTest, OnlyTheOpenersAddressSteersAndOutOfRangeRequestsAreDropped) {
  ASSERT_NO_FATAL_FAILURE(Start(100));
  PlaybackClient stream(host_->Port());
  const uint32_t id = OpenStream(stream);
  Session stranger(host_->Port(), "127.0.0.2");
  ASSERT_EQ(stranger.status, PB_OK);
  ASSERT_TRUE(stranger.client.SendRequest(PB_CMD_SEEK, 50, id));
  ASSERT_TRUE(stranger.client.SendRequest(PB_CMD_GET_POS, 0, id));
  ASSERT_TRUE(session_->client.SendRequest(PB_CMD_SEEK, 100, id));
  ASSERT_TRUE(session_->client.SendRequest(PB_CMD_SEEK, 50, id + PB_STREAM_IDS));
  ASSERT_TRUE(session_->client.SendRequest(PB_CMD_GET_POS, 0, PB_STREAM_IDS));
  // Dropped requests get no reply: the next reply on each session is its device list's.
  for (Session* session : {&stranger, session_.get()}) {
    ASSERT_TRUE(session->client.SendRequest(PB_CMD_DEVICE_LIST, 0, 0));
    PlaybackPacketHeader reply{};
    std::string entries;
    ASSERT_TRUE(session->client.ReadReply(&reply, &entries));
    EXPECT_EQ(reply.command, uint32_t(PB_CMD_DEVICE_LIST));
  }
  const std::vector<uint32_t> times = RestOfTimes(stream);
  ASSERT_EQ(times.size(), 99u);
  for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], 1000 * (i + 1)) << i;
}

// Stop wakes every session and stream at once and waits for them together: with a client of
// sixty streams that stopped reading it returns in well under the time a pause per stream took.
TEST_F(SteeringTest, StopEndsEverySessionAndStreamAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Start(300));
  Session other(host_->Port(), "127.0.0.2");
  ASSERT_EQ(other.status, PB_OK);
  std::vector<std::unique_ptr<PlaybackClient>> streams;
  for (int i = 0; i < 60; ++i) {
    streams.push_back(std::make_unique<PlaybackClient>(host_->Port()));
    OpenStream(*streams.back());  // then the client stops reading: the sender waits
    // A session without a request for ten seconds ends: keep both busy.
    for (Session* session : {session_.get(), &other}) session->client.SendRequest(77, 0, 0);
  }
  host_->Command("stop");
  const std::string line = host_->WaitForLine("host: stopped=");
  std::smatch took;
  ASSERT_TRUE(std::regex_search(line, took, std::regex("stopped=0 ms=([0-9]+)"))) << line;
  EXPECT_LE(std::stoi(took[1]), 3000);
  EXPECT_FALSE(host_->Printed("still running")) << host_->Output();
  for (Session* session : {session_.get(), &other}) EXPECT_TRUE(session->client.WaitForClose(10000));
  for (auto& stream : streams) EXPECT_TRUE(stream->WaitForClose(10000));
  EXPECT_NE(host_->WaitForLine("RDK_LisnSVRProc already exit"), "");
  // A stopped server can start again on its port.
  host_->Command("start");
  EXPECT_NE(host_->WaitForLine("host: started=0"), "");
}

// One logged-in session holds at most 64 streams; a second session of the address adds as many,
// and another address has its own.
TEST_F(SteeringTest, ASessionHoldsAtMostSixtyFourStreams) {
  ASSERT_NO_FATAL_FAILURE(Start(300));
  std::vector<std::unique_ptr<PlaybackClient>> streams;
  for (int i = 0; i < 64; ++i) {
    streams.push_back(std::make_unique<PlaybackClient>(host_->Port()));
    OpenStream(*streams.back());
    session_->client.SendRequest(77, 0, 0);  // a session without requests ends after 10 s
  }
  auto open = [&](const char* from) {
    streams.push_back(std::make_unique<PlaybackClient>(host_->Port(), from));
    return streams.back()->OpenByName(StorePath(kFile)).argument;
  };
  EXPECT_EQ(open("127.0.0.1"), uint32_t(PB_ERR_NO_STREAM_SLOT));
  Session stranger(host_->Port(), "127.0.0.2");
  ASSERT_EQ(stranger.status, PB_OK);
  EXPECT_EQ(open("127.0.0.2"), uint32_t(PB_OK));
  Session second(host_->Port());
  ASSERT_EQ(second.status, PB_OK);
  EXPECT_EQ(open("127.0.0.1"), uint32_t(PB_OK));
}

// A client that stops reading holds its stream for a bounded time: a download ends at its first
// time-out and a paused play stream after sixty (15 s with a time-out of 250 ms); their threads
// end and each stream closes short of the file's end.
TEST_F(SteeringTest, AStreamWhoseClientStopsReadingEnds) {
  ASSERT_NO_FATAL_FAILURE(Start(300, {"--timeout", "250"}));
  const int base = host_->ThreadCount();
  PlaybackClient play(host_->Port());
  PlaybackClient download(host_->Port());
  OpenStream(play);
  EXPECT_EQ(download.OpenByName(StorePath(kFile), true).argument, uint32_t(PB_OK));
  bool ended = false;
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
       !ended && std::chrono::steady_clock::now() < end; Sleep(100)) {
    session_->client.SendRequest(77, 0, 0);  // keeps the session (and its thread) alive
    ended = host_->ThreadCount() <= base;
  }
  EXPECT_TRUE(ended) << "threads: " << host_->ThreadCount() << ", at start " << base;
  for (PlaybackClient* stream : {&play, &download}) {
    EXPECT_LT(stream->ReadToClose().size(), 299u * (16 + 100 * 1024));
  }
}
