// Cutting the camera's channels into packets: every declared length is checked against what
// actually arrived.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinkPackets.h"
#include "StreamAssembly.h"
#include "b_camera/CameraWire.h"

using bseries::AudioInfo;
using bseries::CommandAssembler;
using bseries::FrameInfo;
using bseries::VideoAssembler;
namespace wire = fakes::wire;

namespace {

struct Picture {
  std::string data;
  FrameInfo info;
};

// Copies the bytes during each call, so the checks do not rely on how long the assembler's
// pointers stay valid.
class VideoSink : public bseries::VideoPacketSink {
 public:
  void OnPicture(const uint8_t* jpeg, size_t length, const FrameInfo& info) override {
    pictures.push_back({std::string(reinterpret_cast<const char*>(jpeg), length), info});
  }
  void OnAudio(const uint8_t* data, const AudioInfo& info) override {
    audio.push_back(std::string(reinterpret_cast<const char*>(data), info.length));
    audioInfo.push_back(info);
  }
  std::vector<Picture> pictures;
  std::vector<std::string> audio;
  std::vector<AudioInfo> audioInfo;
};

struct Reply {
  uint16_t op, status;
  uint32_t ticket;
};

class CommandSink : public bseries::CommandPacketSink {
 public:
  void OnReply(uint16_t op, uint16_t status, uint32_t ticket) override { replies.push_back({op, status, ticket}); }
  void OnAlarm(uint8_t kind) override { alarms.push_back(kind); }
  std::vector<Reply> replies;
  std::vector<int> alarms;
};

// 17 bytes: the two-byte start marker, 13 bytes of text and the two-byte end marker. The tests of
// padding and false lengths count from this size.
const std::string kJpeg = std::string("\xFF\xD8", 2) + "picture-bytes" + std::string("\xFF\xD9", 2);

// Feeds the bytes in reads of the given size and parses after each, as the link does.
void Feed(VideoAssembler& assembler, VideoSink& sink, const std::string& bytes, size_t chunk) {
  // The last read may be shorter than the chunk, since substr stops at the end of the string.
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    const std::string part = bytes.substr(at, chunk);
    ASSERT_TRUE(assembler.Append(reinterpret_cast<const uint8_t*>(part.data()), part.size()));
    assembler.Parse(sink);
  }
}

// A picture packet whose data-length field says declared instead of the real length.
std::string PictureClaiming(uint32_t declared, const std::string& jpeg) {
  // Only the data length at offset 32 is overwritten; the payload length at offset 15 stays true,
  // so the two checks can be tested apart.
  std::string packet = wire::PicturePacket(1, 2, jpeg);
  const std::string length = wire::U32(declared);
  packet.replace(32, 4, length);
  return packet;
}

}  // namespace

TEST(VideoAssembly, APictureIsDeliveredOnceTheNextHeaderArrivesWhateverTheReadSizes) {
  // Reads of one byte split the header and its fields at every possible place, while 8192 delivers
  // the whole packet at once; the result must be the same.
  for (size_t chunk : {1u, 7u, 36u, 8192u}) {
    VideoAssembler assembler;
    VideoSink sink;
    Feed(assembler, sink, "junk" + wire::PicturePacket(11, 22, kJpeg), chunk);
    EXPECT_TRUE(sink.pictures.empty()) << chunk;
    // The first four bytes of the next packet are enough to release the waiting picture. The
    // second picture itself never arrives, so exactly one is expected.
    Feed(assembler, sink, wire::PicturePacket(12, 23, kJpeg).substr(0, 4), chunk);
    ASSERT_EQ(sink.pictures.size(), 1u) << chunk;
    EXPECT_EQ(sink.pictures[0].data, kJpeg);
    EXPECT_EQ(sink.pictures[0].info.value23, 11u);
    EXPECT_EQ(sink.pictures[0].info.value27, 22u);
    EXPECT_EQ(sink.pictures[0].info.length, kJpeg.size());
  }
}

TEST(VideoAssembly, PicturesEndAtTheirEndMarkerWhenItIsNearTheEnd) {
  // The edge lies between 15 and 16 trailing bytes. With 15, D9 is the 16th byte from the end and
  // the cut gives 17 bytes; with 16 it is the 17th, so all 33 bytes stay. Without an end marker
  // the 8 bytes are delivered as they are.
  struct Case {
    std::string data;
    size_t delivered;
  } cases[] = {
      {kJpeg + std::string(5, '\0'), kJpeg.size()},        // five bytes of padding are cut
      {kJpeg + std::string(15, 'x'), kJpeg.size()},        // D9 still within the last 16 bytes
      {kJpeg + std::string(16, 'x'), kJpeg.size() + 16},   // too far from the end: kept whole
      {std::string("\xFF\xD8no-end", 8), 8},
  };
  for (const Case& c : cases) {
    VideoAssembler assembler;
    VideoSink sink;
    Feed(assembler, sink, wire::PicturePacket(1, 2, c.data) + "MO_V", 8192);
    ASSERT_EQ(sink.pictures.size(), 1u);
    EXPECT_EQ(sink.pictures[0].data.size(), c.delivered);
  }
}

TEST(VideoAssembly, DeclaredLengthsBeyondThePacketDropItAndTheStreamGoesOn) {
  VideoAssembler assembler;
  VideoSink sink;
  const std::string good = wire::PicturePacket(5, 6, kJpeg);
  std::string payloadTooLong = good;
  // Offset 15 holds the payload length, a different field from the data length at 32. This value
  // claims 1 MiB, far more than follows in the stream.
  payloadTooLong.replace(15, 4, wire::U32(0x00100000));  // runs past the next header
  std::string hugePayload = good;
  // Close to the top of 32 bits, where adding a header size could wrap round: 0xFFFFFFF0 + 0x20 is
  // 0x10, which would look like a small, acceptable length.
  hugePayload.replace(15, 4, wire::U32(0xFFFFFFF0));     // more than any buffer could hold
  Feed(assembler, sink,
       PictureClaiming(static_cast<uint32_t>(kJpeg.size() + 1), kJpeg) +  // one byte more than sent
           PictureClaiming(0x00100001, kJpeg) +                            // above the largest picture
           payloadTooLong + hugePayload + good + "MO_V",
       8192);
  ASSERT_EQ(sink.pictures.size(), 1u);
  EXPECT_EQ(sink.pictures[0].data, kJpeg);
  EXPECT_EQ(sink.pictures[0].info.value23, 5u);
}

TEST(VideoAssembly, AudioBlocksCarryTheirValuesAndData) {
  VideoAssembler assembler;
  VideoSink sink;
  std::string shortAudio = wire::AudioPacket(3, "abcd");
  // Offset 36 is the audio length. It claims 99 bytes where four follow, so the block must be
  // dropped rather than read into what comes next.
  shortAudio.replace(36, 4, wire::U32(99));  // claims more than it carries
  Feed(assembler, sink, wire::AudioPacket(9, "sound") + shortAudio + "MO_V", 8192);
  ASSERT_EQ(sink.audio.size(), 1u);
  EXPECT_EQ(sink.audio[0], "sound");
  EXPECT_EQ(sink.audioInfo[0].value23, 9u);
  EXPECT_EQ(sink.audioInfo[0].length, 5u);
}

TEST(VideoAssembly, AReadThatWouldOverflowEmptiesTheBuffer) {
  VideoAssembler assembler;
  const std::string big(VideoAssembler::kCapacity - 10, 'x');
  ASSERT_TRUE(assembler.Append(reinterpret_cast<const uint8_t*>(big.data()), big.size()));
  // Ten more bytes would make exactly kCapacity, and that is already refused. A refusal also
  // throws away what was buffered, so the caller starts again from an empty buffer.
  EXPECT_FALSE(assembler.Append(reinterpret_cast<const uint8_t*>(big.data()), 10));
  EXPECT_EQ(assembler.Buffered(), 0u);
}

TEST(CommandAssembly, RepliesAreReadOnlyWhenTheirPayloadHoldsThem) {
  CommandAssembler assembler;
  CommandSink sink;
  // The payload holds a valid status of 0, so only the false length can be the reason for dropping
  // this packet.
  std::string oversized = wire::Packet("MO_O", 1, wire::U16(0));
  oversized.replace(15, 4, wire::U32(0x7FFFFFFF));
  // Four replies survive: op 1 status 1, op 5 with ticket 77, op 5 status 2 and op 12. Op 5 needs
  // a ticket only when its status is 0, which is why the refusal with status 2 passes without one.
  // Op 25 is an alarm: one byte gives kind 2, an empty payload gives nothing.
  const std::string bytes = "noise" + wire::Packet("MO_O", 1, wire::U16(1)) +
                            wire::Packet("MO_O", 3, std::string(1, '\0')) +           // status cut short
                            wire::Packet("MO_O", 5, wire::U16(0)) +                   // accepted, ticket missing
                            wire::Packet("MO_O", 5, wire::U16(0) + wire::U32(77)) +  //
                            wire::Packet("MO_O", 5, wire::U16(2)) + oversized +
                            wire::Packet("MO_O", 25, std::string(1, '\x02')) + wire::Packet("MO_O", 25, "") +
                            wire::Packet("MO_O", 12, wire::U16(0));
  // Parsing after every single byte shows that an unfinished packet is left waiting and not
  // reported early or twice.
  for (char c : bytes) {
    assembler.Append(reinterpret_cast<const uint8_t*>(&c), 1);
    assembler.Parse(sink);
  }
  ASSERT_EQ(sink.replies.size(), 4u);
  EXPECT_EQ(sink.replies[0].op, 1);
  EXPECT_EQ(sink.replies[0].status, 1);
  EXPECT_EQ(sink.replies[1].op, 5);
  EXPECT_EQ(sink.replies[1].ticket, 77u);
  EXPECT_EQ(sink.replies[2].status, 2);
  EXPECT_EQ(sink.replies[3].op, 12);
  EXPECT_EQ(sink.alarms, std::vector<int>{2});
}
