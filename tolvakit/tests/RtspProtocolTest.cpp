// The RTSP protocol without a socket: what it writes, what it hands on, and how it refuses
// what a camera must not be able to do to it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "JpgDecoder.h"
#include "RtspProtocol.h"
#include "b_camera/FramePainter.h"
#include "rtsp_camera/RtpPackets.h"

using tolvakit::CRtspProtocol;

namespace {

struct Frame {
  int encoding;
  int width;
  int height;
  std::string bytes;
  unsigned timestamp;
};

// Records everything the protocol reports, as its owner would see it.
class RecordingSink : public tolvakit::IRtspProtocolSink {
 public:
  int WriteRtspData(const void* data, int length) override {
    written.emplace_back(static_cast<const char*>(data), static_cast<size_t>(length));
    return length;
  }
  int OnProtocolError() override {
    ++errors;
    return 0;
  }
  int OnRtspResponse(const char* request, const char* reply) override {
    responses.emplace_back(request, reply);
    return 0;
  }
  int OnRtspMessage(const char* text) override {
    messages.emplace_back(text);
    return 0;
  }
  int OnVideoFrame(int encoding, int width, int height, const unsigned char* data, int length,
                   unsigned timestamp) override {
    frames.push_back({encoding, width, height, std::string(reinterpret_cast<const char*>(data), length), timestamp});
    return 0;
  }
  int OnAudioFrame(int encoding, const unsigned char* data, int length, unsigned) override {
    audio.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    audioEncodings.push_back(encoding);
    return 0;
  }

  std::vector<std::string> written;
  int errors = 0;
  std::vector<std::pair<std::string, std::string>> responses;
  std::vector<std::string> messages;
  std::vector<Frame> frames;
  std::vector<std::string> audio;
  std::vector<int> audioEncodings;
};

std::string Reply(int cseq, const std::string& body = "", const std::string& status = "200 OK",
                  const std::string& headers = "") {
  std::string reply = "RTSP/1.0 " + status + "\r\nCSeq: " + std::to_string(cseq) + "\r\n" + headers;
  if (!body.empty()) reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return reply + "\r\n" + body;
}

std::string Sdp(bool jpeg, bool audio) {
  std::string sdp = "v=0\r\n";
  sdp += jpeg ? "m=video 0 RTP/AVP 26\r\na=rtpmap:26 JPEG/90000\r\na=control:track0\r\n"
              : "m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n"
                "a=fmtp:96 packetization-mode=1;sprop-parameter-sets=Z0IAHpWoKA9puAgICBA=,aM48gA==\r\n"
                "a=control:track0\r\n";
  if (audio) sdp += "m=audio 0 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\na=control:track1\r\n";
  return sdp;
}

class Protocol : public ::testing::Test {
 protected:
  Protocol() : protocol_([this] { return now_; }) {
    protocol_.SetSink(&sink_);
    tolvakit::RtspConnectParams params;
    params.host = "cam.local";
    params.address = "127.0.0.1";
    params.port = 554;
    params.user = "admin";
    params.password = "s3cret";
    protocol_.SetParams(params);
  }

  void SetExtra(const std::string& extra) {
    tolvakit::RtspConnectParams params = protocol_.Params();
    params.extra = extra;
    protocol_.SetParams(params);
  }

  int Feed(const std::string& bytes) {
    return protocol_.Receive(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  }

  // As the owner's socket reads: straight into the inbox, as much as it has room for.
  int Read(const std::string& bytes) {
    int32_t room = 0;
    uint8_t* space = protocol_.ReceiveSpace(65536, &room);
    if (!space || room < static_cast<int32_t>(bytes.size())) return -2;
    std::memcpy(space, bytes.data(), bytes.size());
    return protocol_.Received(static_cast<int32_t>(bytes.size()));
  }

  // Start, OPTIONS and DESCRIBE answered: the SETUPs, subscription and reads are out.
  void Describe(bool jpeg, bool audio) {
    ASSERT_GT(protocol_.StartSession(), 0);
    ASSERT_EQ(Feed(Reply(1)), 0);
    ASSERT_EQ(Feed(Reply(2, Sdp(jpeg, audio))), 0);
  }

  // Every reply of the handshake, up to and including the action reply.
  void Work(bool jpeg, bool audio, const std::string& rights = "ptz=1\r\nvideocfg=1\r\n") {
    Describe(jpeg, audio);
    int cseq = 3;
    const int setups = audio ? 2 : 1;
    for (int i = 0; i < setups; ++i) ASSERT_EQ(Feed(Reply(cseq++)), 0);
    ASSERT_EQ(Feed(Reply(cseq++, "cmd=notify\r\n")), 0);
    for (int i = 0; i < 9; ++i) ASSERT_EQ(Feed(Reply(cseq++, "cmd=none\r\n")), 0);
    ASSERT_EQ(Feed(Reply(cseq++, "cmd=action\r\n" + rights)), 0);
    if (protocol_.StreamEnabled()) ASSERT_EQ(Feed(Reply(cseq++)), 0);  // PLAY
  }

  std::vector<std::string> WrittenSince(size_t first) const {
    return std::vector<std::string>(sink_.written.begin() + static_cast<long>(first), sink_.written.end());
  }

  uint32_t now_ = 1000;
  RecordingSink sink_;
  CRtspProtocol protocol_;
};

TEST_F(Protocol, TheHandshakeGoesOutByteForByteInItsOrder) {
  ASSERT_GT(protocol_.StartSession(), 0);
  ASSERT_EQ(sink_.written.size(), 1u);
  EXPECT_EQ(sink_.written[0],
            "OPTIONS rtsp://cam.local:554/ RTSP/1.0\r\nCSeq: 1\r\nUser-Agent: Steward 1.0\r\nPrivate: NOTIFY,\r\n\r\n");
  ASSERT_EQ(Feed(Reply(1)), 0);
  ASSERT_EQ(sink_.written.size(), 2u);
  EXPECT_EQ(sink_.written[1], "DESCRIBE rtsp://admin:s3cret@cam.local:554/ RTSP/1.0\r\nCSeq: 2\r\n"
                              "User-Agent: Steward 1.0\r\n\r\n");
  ASSERT_EQ(Feed(Reply(2, Sdp(true, true))), 0);
  const std::vector<std::string> after = WrittenSince(2);
  ASSERT_EQ(after.size(), 13u);
  EXPECT_EQ(after[0], "SETUP rtsp://admin:s3cret@cam.local:554//track0 RTSP/1.0\r\nCSeq: 3\r\n"
                      "Transport: RTP/AVP/TCP;unicast;interleaved=0-1\r\nUser-Agent: Steward 1.0\r\n\r\n");
  EXPECT_EQ(after[1], "SETUP rtsp://admin:s3cret@cam.local:554//track1 RTSP/1.0\r\nCSeq: 4\r\n"
                      "Transport: RTP/AVP/TCP;unicast;interleaved=2-3\r\nUser-Agent: Steward 1.0\r\n\r\n");
  EXPECT_EQ(after[2], "SET_PARAMETER RTSP/1.0\r\nCSeq: 5\r\nUser-Agent: Steward 1.0\r\nContent-Length: 12\r\n"
                      "Content-Type: text/parameters\r\n\r\ncmd=notify\r\n");
  const char* const reads[] = {"lightmode", "videomirror", "videocolor", "videomask", "fps",
                               "ptzspeed",  "irled",       "ptzpreset",  "ptzstatus", "action"};
  for (int i = 0; i < 10; ++i) {
    const std::string body = std::string("cmd=") + reads[i] + "\r\n";
    EXPECT_EQ(after[3 + i], "GET_PARAMETER RTSP/1.0\r\nCSeq: " + std::to_string(6 + i) +
                                "\r\nUser-Agent: Steward 1.0\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\nContent-Type: text/parameters\r\n\r\n" + body);
  }
}

TEST_F(Protocol, PlayFollowsTheLastSetupUnlessTheStreamIsDisabled) {
  struct Case {
    bool audio;
    const char* extra;
    int playAfterReplyTo;  // CSeq whose reply sends PLAY, 0: none
  };
  const Case cases[] = {{true, "", 4}, {false, "", 3}, {true, "bDisableStream=1\r\n", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.audio);
    sink_ = RecordingSink{};
    SetExtra(c.extra);
    Describe(true, c.audio);
    const int lastSetup = c.audio ? 4 : 3;
    const int notify = lastSetup + 1;
    for (int cseq = 3; cseq <= lastSetup; ++cseq) {
      const size_t before = sink_.written.size();
      ASSERT_EQ(Feed(Reply(cseq)), 0);
      const bool played = sink_.written.size() > before && sink_.written.back().rfind("PLAY ", 0) == 0;
      EXPECT_EQ(played, cseq == c.playAfterReplyTo) << cseq;
      if (played)
        EXPECT_EQ(sink_.written.back(), "PLAY rtsp://admin:s3cret@cam.local:554/ RTSP/1.0\r\nCSeq: " +
                                            std::to_string(notify + 11) +
                                            "\r\nRange: npt=0.000-\r\nUser-Agent: Steward 1.0\r\n\r\n");
    }
    // Commands work with and without media.
    EXPECT_GT(protocol_.SendCommand("cmd=fps\r\nfps=5\r\n"), 0);
    EXPECT_EQ(sink_.errors, 0);
  }
}

TEST_F(Protocol, RepliesAreMatchedByCSeqWhateverTheirPieces) {
  Describe(true, false);
  // Split over receives, then two in one receive.
  const std::string setup = Reply(3);
  ASSERT_EQ(Feed(setup.substr(0, 10)), 0);
  EXPECT_EQ(sink_.responses.size(), 2u);
  ASSERT_EQ(Feed(setup.substr(10)), 0);
  EXPECT_EQ(sink_.responses.size(), 3u);
  ASSERT_EQ(Feed(Reply(4) + Reply(5, "cmd=lightmode\r\nmode=2\r\n")), 0);
  ASSERT_EQ(sink_.responses.size(), 5u);
  EXPECT_EQ(protocol_.Board().LightMode(), 2);
  EXPECT_EQ(sink_.errors, 0);
}

TEST_F(Protocol, AnUnansweredAnnounceIsSkippedButAnyOtherMismatchEndsTheSession) {
  Work(true, false);
  ASSERT_GT(protocol_.KeepAlive(), 0);                   // CSeq 16, never answered
  ASSERT_GT(protocol_.SendCommand("cmd=fps\r\nfps=3\r\n"), 0);  // CSeq 17
  ASSERT_EQ(Feed(Reply(17)), 0);
  EXPECT_EQ(sink_.errors, 0);
  EXPECT_EQ(sink_.responses.back().first.find("SET_PARAMETER"), 0u);

  ASSERT_GT(protocol_.SendCommand("cmd=fps\r\nfps=4\r\n"), 0);  // CSeq 18
  EXPECT_EQ(Feed(Reply(99)), -1);
  EXPECT_EQ(sink_.errors, 1);
}

TEST_F(Protocol, AFailedDescribeEndsTheSessionAndAFailedOptionsWaits) {
  ASSERT_GT(protocol_.StartSession(), 0);
  ASSERT_EQ(Feed(Reply(1, "", "404 Not Found")), 0);
  EXPECT_EQ(sink_.written.size(), 1u);
  EXPECT_EQ(sink_.errors, 0);

  ASSERT_GT(protocol_.StartSession(), 0);
  ASSERT_EQ(Feed(Reply(1)), 0);
  EXPECT_EQ(Feed(Reply(2, "", "401 Unauthorized")), -1);
  EXPECT_EQ(sink_.errors, 1);
}

TEST_F(Protocol, RequestsThatDoNotFitAreRefusedWholeNeverSentCut) {
  Work(true, false);
  const size_t before = sink_.written.size();
  const std::string huge = "cmd=x\r\nvalue=" + std::string(4096, 'a') + "\r\n";
  EXPECT_EQ(protocol_.SendCommand(huge.c_str()), -1);
  EXPECT_EQ(protocol_.GetCommand(huge.c_str()), -1);
  const std::string data(100, 'd');
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
  EXPECT_EQ(protocol_.UploadFile(std::string(1100, 'n').c_str(), bytes, 100), -1);
  EXPECT_EQ(protocol_.UploadFile("a.bin\r\nSession: 1", bytes, 100), -1);
  EXPECT_EQ(protocol_.UploadFile("a.bin", bytes, 65537), -1);
  EXPECT_EQ(sink_.written.size(), before);
  EXPECT_EQ(sink_.errors, 0);
}

TEST_F(Protocol, AnUploadIsAPostWhoseReplyIsDropped) {
  Work(true, false);
  const std::string data = "firmware";
  ASSERT_EQ(protocol_.UploadFile("fw.bin", reinterpret_cast<const uint8_t*>(data.data()), 8), 0);
  ASSERT_GE(sink_.written.size(), 2u);
  EXPECT_EQ(sink_.written[sink_.written.size() - 2],
            "POST rtsp://cam.local:554/ RTSP/1.0\r\nCSeq: 16\r\nUser-Agent: Steward 1.0\r\nContent-Length: 8\r\n"
            "FileName: fw.bin\r\n\r\n");
  EXPECT_EQ(sink_.written.back(), data);
  ASSERT_GT(protocol_.SendCommand("cmd=irled\r\nopen=1\r\n"), 0);  // CSeq 17
  const size_t responses = sink_.responses.size();
  ASSERT_EQ(Feed(Reply(16) + Reply(17)), 0);
  EXPECT_EQ(sink_.errors, 0);
  EXPECT_EQ(sink_.responses.size(), responses + 1);

  // Without the right to configure, nothing goes out.
  Work(true, false, "ptz=1\r\nvideocfg=0\r\n");
  EXPECT_EQ(protocol_.UploadFile("fw.bin", reinterpret_cast<const uint8_t*>(data.data()), 8), -1);
}

TEST_F(Protocol, OutOfBoundsLengthsFromTheCameraEndTheSession) {
  const std::string tooLong = "RTSP/1.0 200 OK\r\nCSeq: 1\r\nContent-Length: 600000\r\n\r\n";
  fakes::RtpHeader rtp{26, 1, 0, true};
  const std::string shortPacket("$\x00\x00\x05\x80\x1a\x00\x00\x00", 9);
  // A first JPEG packet whose table header claims 128 bytes but carries 10.
  const std::string cutTables = fakes::InterleavedPacket(
      0, rtp, std::string("\0\0\0\0\x01\xff\x50\x3c", 8) + std::string("\0\0\0\x80", 4) + std::string(10, '\x10'));
  for (const std::string& input : {tooLong, shortPacket, cutTables}) {
    SCOPED_TRACE(input.substr(0, 20));
    sink_ = RecordingSink{};
    Work(true, false);
    EXPECT_EQ(Feed(input), -1);
    EXPECT_EQ(sink_.errors, 1);
  }
}

TEST_F(Protocol, JpegPicturesAreRebuiltIntoJfifThatDecodes) {
  Work(true, true);
  fakes::FrameStyle style;
  style.width = 320;
  style.height = 240;
  style.grain = 6;
  fakes::JpegParts parts;
  ASSERT_TRUE(fakes::SplitJpeg(fakes::PaintFrame(style), &parts));
  const std::vector<std::string> payloads = fakes::JpegPayloads(parts, 1400);
  ASSERT_GT(payloads.size(), 2u);

  std::string stream;
  // A packet from the middle of an earlier picture, RTCP and sound come first.
  stream += fakes::InterleavedPacket(0, {26, 1, 100, false}, payloads[1]);
  stream += std::string("$\x01\x00\x08\x81\xc9\x00\x01\x12\x34\x56\x78", 12);
  stream += fakes::InterleavedPacket(2, {0, 1, 5, true}, std::string(320, '\x80'));
  for (size_t i = 0; i < payloads.size(); ++i)
    stream += fakes::InterleavedPacket(0, {26, static_cast<uint16_t>(2 + i), 3600, i + 1 == payloads.size()},
                                       payloads[i]);
  // Byte by byte at first, then in large reads straight into the inbox, cut anywhere.
  for (size_t i = 0; i < 40; ++i) ASSERT_EQ(Feed(stream.substr(i, 1)), 0);
  ASSERT_EQ(Read(stream.substr(40, 3000)), 0);
  ASSERT_EQ(Read(stream.substr(3040)), 0);

  EXPECT_EQ(sink_.errors, 0);
  ASSERT_EQ(sink_.audio.size(), 1u);
  EXPECT_EQ(sink_.audio[0], std::string(320, '\x80'));
  EXPECT_EQ(sink_.audioEncodings[0], 2);
  ASSERT_EQ(sink_.frames.size(), 1u);
  const Frame& frame = sink_.frames[0];
  EXPECT_EQ(frame.encoding, 1);
  EXPECT_EQ(frame.timestamp, 3600u);
  EXPECT_EQ(frame.bytes.size(), 613 + parts.scan.size());
  EXPECT_EQ(frame.bytes.substr(613), parts.scan);
  tolvakit::CJpgDecoder decoder;
  int32_t width = 320, height = 240;
  ASSERT_EQ(decoder.Decode(&width, &height, reinterpret_cast<const uint8_t*>(frame.bytes.data()),
                           static_cast<int32_t>(frame.bytes.size())),
            0);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
}

// A description need not give the picture size ("a=framesize:" is optional): the pictures
// then give it, so the frames handed on and the board agree with what is decoded. A size the
// camera states is kept.
TEST_F(Protocol, ThePictureSizeComesFromThePicturesUnlessTheCameraStatesOne) {
  struct Case {
    const char* sizeLine;
    int width, height;
  };
  const Case cases[] = {{"", 320, 240}, {"a=framesize:26 640-480\r\n", 640, 480}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sizeLine);
    sink_ = RecordingSink{};
    ASSERT_GT(protocol_.StartSession(), 0);
    ASSERT_EQ(Feed(Reply(1)), 0);
    ASSERT_EQ(Feed(Reply(2, "v=0\r\nm=video 0 RTP/AVP 26\r\na=rtpmap:26 JPEG/90000\r\n" + std::string(c.sizeLine) +
                                "a=control:track0\r\n")),
              0);
    fakes::FrameStyle style;
    style.width = 320;
    style.height = 240;
    fakes::JpegParts parts;
    ASSERT_TRUE(fakes::SplitJpeg(fakes::PaintFrame(style), &parts));
    const std::vector<std::string> payloads = fakes::JpegPayloads(parts, 60000);
    ASSERT_EQ(payloads.size(), 1u);
    for (uint16_t i = 0; i < 2; ++i) ASSERT_EQ(Feed(fakes::InterleavedPacket(0, {26, i, 0, true}, payloads[0])), 0);
    ASSERT_EQ(sink_.frames.size(), 2u);
    for (const Frame& frame : sink_.frames) {
      EXPECT_EQ(frame.width, c.width);
      EXPECT_EQ(frame.height, c.height);
    }
    EXPECT_EQ(protocol_.Board().VideoSize(), std::make_pair(c.width, c.height));
  }
}

// Packets nobody asked for (another payload type, RTCP on an odd channel) are passed over and
// counted, never an error; what is asked for still arrives between them.
TEST_F(Protocol, UnexpectedPacketsAreCountedAndPassedOver) {
  Work(true, true);
  std::string stream;
  for (uint16_t i = 0; i < 50; ++i) {
    stream += fakes::InterleavedPacket(0, {99, i, 0, false}, std::string(40, 'x'));
    stream += std::string("$\x01\x00\x08\x81\xc9\x00\x01\x12\x34\x56\x78", 12);
  }
  stream += fakes::InterleavedPacket(2, {0, 1, 5, true}, std::string(320, '\x80'));
  ASSERT_EQ(Read(stream), 0);
  EXPECT_EQ(protocol_.UnexpectedPackets(), 50u);
  EXPECT_EQ(sink_.audio.size(), 1u);
  EXPECT_EQ(sink_.errors, 0);
}

TEST_F(Protocol, ATinyJpegPictureIsDeliveredAndALostMarkerEndsTheSession) {
  Work(true, false);
  fakes::FrameStyle style;
  style.width = 16;
  style.height = 16;
  fakes::JpegParts parts;
  ASSERT_TRUE(fakes::SplitJpeg(fakes::PaintFrame(style), &parts));
  const std::vector<std::string> payloads = fakes::JpegPayloads(parts, 1400);
  ASSERT_EQ(payloads.size(), 1u);
  ASSERT_LT(613 + parts.scan.size(), 1024u);
  ASSERT_EQ(Feed(fakes::InterleavedPacket(0, {26, 1, 0, true}, payloads[0])), 0);
  ASSERT_EQ(sink_.frames.size(), 1u);
  EXPECT_EQ(sink_.errors, 0);

  // The marker of the next picture never comes; the one after finds its data in the way.
  ASSERT_EQ(Feed(fakes::InterleavedPacket(0, {26, 2, 1, false}, payloads[0])), 0);
  EXPECT_EQ(Feed(fakes::InterleavedPacket(0, {26, 3, 2, true}, payloads[0])), -1);
  EXPECT_EQ(sink_.errors, 1);
}

TEST_F(Protocol, H264UnitsAreAssembledFromEveryPacketKind) {
  Work(false, false);
  const std::vector<std::string> nals = {std::string("\x67\x42\x00\x1e", 4), std::string("\x68\xce\x3c\x80", 4),
                                         std::string("\x65") + std::string(5000, '\x22'),
                                         std::string("\x41") + std::string(100, '\x33')};
  std::string stream;
  // The tail of a unit that began before the connection: dropped.
  stream += fakes::InterleavedPacket(0, {96, 1, 0, false}, std::string("\x7c\x45", 2) + std::string(50, '\x44'));
  const std::vector<std::string> payloads = fakes::H264Payloads(nals, 1400, true);
  ASSERT_GT(payloads.size(), 4u);
  for (size_t i = 0; i < payloads.size(); ++i)
    stream += fakes::InterleavedPacket(0, {96, static_cast<uint16_t>(2 + i), 9000, i + 1 == payloads.size()},
                                       payloads[i]);
  ASSERT_EQ(Feed(stream), 0);
  EXPECT_EQ(sink_.errors, 0);
  ASSERT_EQ(sink_.frames.size(), 1u);
  EXPECT_EQ(sink_.frames[0].encoding, 2);
  EXPECT_EQ(sink_.frames[0].bytes, fakes::AnnexB(nals));
}

TEST_F(Protocol, H264UnitsGrowTheBufferAndOnlyTooBigOnesAreDropped) {
  Work(false, false);
  auto send = [this](const std::vector<std::string>& nals, uint16_t* sequence) {
    const std::vector<std::string> payloads = fakes::H264Payloads(nals, 1400, false);
    std::string stream;
    for (size_t i = 0; i < payloads.size(); ++i)
      stream += fakes::InterleavedPacket(0, {96, (*sequence)++, 0, i + 1 == payloads.size()}, payloads[i]);
    // As the socket hands it over: at most 8191 bytes a receive.
    for (size_t at = 0; at < stream.size(); at += 8191)
      if (Feed(stream.substr(at, 8191)) != 0) return -1;
    return 0;
  };
  uint16_t sequence = 1;
  const std::vector<std::string> big = {std::string("\x65") + std::string(300 * 1024, '\x01')};
  const std::vector<std::string> huge = {std::string("\x65") + std::string(600 * 1024, '\x02')};
  const std::vector<std::string> small = {std::string("\x41") + std::string(10, '\x03')};
  ASSERT_EQ(send(big, &sequence), 0);
  ASSERT_EQ(send(huge, &sequence), 0);
  ASSERT_EQ(send(small, &sequence), 0);
  EXPECT_EQ(sink_.errors, 0);
  ASSERT_EQ(sink_.frames.size(), 2u);
  EXPECT_EQ(sink_.frames[0].bytes, fakes::AnnexB(big));
  EXPECT_EQ(sink_.frames[1].bytes, fakes::AnnexB(small));
}

TEST_F(Protocol, TalkSoundGoesOutAsOneInterleavedPacket) {
  Work(true, true);
  const size_t before = sink_.written.size();
  const std::string mulaw(320, '\x5a');
  ASSERT_EQ(protocol_.SendTalkAudio(reinterpret_cast<const uint8_t*>(mulaw.data()), 320), 0);
  ASSERT_EQ(sink_.written.size(), before + 1);
  EXPECT_EQ(sink_.written.back(), std::string("$\x00\x01\x4c", 4) + std::string(12, '\0') + mulaw);
  const std::string tooMuch(8192 - 15, '\x5a');
  EXPECT_EQ(protocol_.SendTalkAudio(reinterpret_cast<const uint8_t*>(tooMuch.data()), 8192 - 15), -1);
  EXPECT_EQ(sink_.written.size(), before + 1);
}

TEST_F(Protocol, CameraMessagesReachTheBoardAndTheOwner) {
  Work(true, false);
  const std::string body = "cmd=fps\r\nfps=12\r\n";
  ASSERT_EQ(Feed("SET_PARAMETER rtsp://x/ RTSP/1.0\r\nCSeq: 0\r\nContent-Length: " + std::to_string(body.size()) +
                 "\r\n\r\n" + body),
            0);
  ASSERT_EQ(sink_.messages.size(), 1u);
  EXPECT_EQ(protocol_.Board().FrameRate(), 12);
}

TEST_F(Protocol, SilenceIsMeasuredFromTheLastWholeMessage) {
  ASSERT_GT(protocol_.StartSession(), 0);
  now_ += 9000;
  EXPECT_FALSE(protocol_.HasNotHeardFor(10));
  ASSERT_EQ(Feed(Reply(1).substr(0, 5)), 0);  // a piece does not count
  now_ += 1500;
  EXPECT_TRUE(protocol_.HasNotHeardFor(10));
  ASSERT_EQ(Feed(Reply(1).substr(5)), 0);
  EXPECT_FALSE(protocol_.HasNotHeardFor(10));
}

}  // namespace
