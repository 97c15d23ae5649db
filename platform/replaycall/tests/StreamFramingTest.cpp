/*
 * Checks that a framing reader, fed a stream in pieces, knows whether the bytes so far stop at the
 * end of a record. The streams are built in memory from a 16-byte header per record plus filler
 * payload. One test cuts a good stream at nine lengths and feeds each cut in four piece sizes; the
 * other feeds headers that must be refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "StreamFraming.h"

using replaycall::StreamFraming;

namespace {

std::string Record(const char* magic, uint32_t length) {
  StreamFrameHeader header{};
  std::memcpy(header.magic, magic, 4);
  header.length = length;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  return bytes + std::string(length, 'x');
}

// A file header, a video frame of 300 bytes, an empty index record and an audio frame of 20.
std::string WholeStream() {
  // The records end at bytes 16, 332 (16 + 16 + 300), 348 and 384; the cases below cut at these
  // ends and between them.
  return Record(PB_MAGIC_FILE, 0) + Record(PB_MAGIC_VIDEO, 300) + Record(PB_MAGIC_INDEX, 0) +
         Record(PB_MAGIC_AUDIO, 20);
}

}  // namespace

TEST(StreamFramingTest, OnlyAStreamThatStopsAfterAWholeRecordEndsThereWhateverThePieces) {
  const std::string whole = WholeStream();
  struct Case {
    const char* name;
    size_t length;  // of the whole stream's first bytes
    bool atEnd;
  };
  const Case cases[] = {
      {"nothing", 0, false},
      {"inside the file header", 9, false},
      {"the file header alone", 16, true},
      {"inside a frame header", 16 + 5, false},
      {"inside a payload", 16 + 16 + 150, false},
      {"after the first frame", 16 + 16 + 300, true},
      {"after an empty record", 16 + 16 + 300 + 16, true},
      {"one byte short", whole.size() - 1, false},
      {"all of it", whole.size(), true},
  };
  for (size_t piece : {size_t{1}, size_t{7}, size_t{16}, size_t{4096}}) {
    for (const Case& c : cases) {
      StreamFraming framing;
      // With a length of 9 and pieces of 7 this feeds 7 bytes and then 2, so the file header
      // itself arrives split; a length of 0 never calls Take.
      for (size_t at = 0; at < c.length; at += piece) {
        ASSERT_TRUE(framing.Take(whole.data() + at, std::min(piece, c.length - at))) << c.name;
      }
      EXPECT_EQ(framing.AtRecordEnd(), c.atEnd) << c.name << ", pieces of " << piece;
      EXPECT_EQ(framing.Bytes(), c.length);
    }
  }
}

TEST(StreamFramingTest, BytesThatAreNoStreamAreCaughtWhereTheyShow) {
  StreamFraming noFileMagic;
  EXPECT_FALSE(noFileMagic.Take(Record(PB_MAGIC_VIDEO, 0).data(), 16));
  EXPECT_FALSE(noFileMagic.AtRecordEnd());

  // The longest frame any stream may hold passes; one byte more does not.
  StreamFraming longest;
  const std::string header = Record(PB_MAGIC_FILE, 0);
  ASSERT_TRUE(longest.Take(header.data(), header.size()));
  StreamFrameHeader frame{};
  std::memcpy(frame.magic, PB_MAGIC_VIDEO, 4);
  frame.length = PB_FRAME_PAYLOAD_MAX;
  // Only the header is fed, with no payload behind it, so the limit has to be judged from the
  // length field alone.
  EXPECT_TRUE(longest.Take(&frame, sizeof frame));
  StreamFraming tooLong;
  ASSERT_TRUE(tooLong.Take(header.data(), header.size()));
  frame.length = PB_FRAME_PAYLOAD_MAX + 1;
  EXPECT_FALSE(tooLong.Take(&frame, sizeof frame));
  EXPECT_FALSE(tooLong.AtRecordEnd());
}
