// The ".264" and ".avi" readers on files made in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "AviFileReader.h"
#include "MemoryRecordFile.h"
#include "RecordFixtures.h"
#include "RecordSource.h"
#include "StreamFileReader.h"

using namespace replaydock;

namespace {

std::unique_ptr<RecordFile> InMemory(const std::string& bytes) {
  return std::make_unique<MemoryRecordFile>(bytes);
}

std::unique_ptr<StreamFileReader> OpenStream(const std::string& bytes, uint32_t* error = nullptr) {
  uint32_t ignored = 0;
  return StreamFileReader::Open(InMemory(bytes), error ? error : &ignored);
}

std::unique_ptr<AviFileReader> OpenAvi(const std::string& bytes, uint32_t* error = nullptr) {
  uint32_t ignored = 0;
  return AviFileReader::Open(InMemory(bytes), error ? error : &ignored);
}

// Every frame's wire bytes (header then payload), as a sender puts them out.
std::string WireFrames(StreamFileReader& reader) {
  std::string wire;
  MediaFrame frame;
  while (reader.NextFrame(&frame)) {
    // Header and payload are read in one run from PlaceHeader's pointer, so the header must lie
    // directly before the payload in the frame's buffer.
    wire.append(reinterpret_cast<const char*>(FrameBuffer::PlaceHeader(frame)),
                sizeof(StreamFrameHeader) + frame.header.length);
  }
  return wire;
}

fixtures::StreamFileLayout TenFrames() {
  // Ten frames of 1000 bytes, 40 ms apart, with a key frame every fifth. The duration of 10000 ms
  // is set by hand and does not follow from the frames (10 x 40 = 400 ms), so a test can tell
  // which of the two a reader reports.
  fixtures::StreamFileLayout layout;
  layout.frames = fixtures::VideoFrames(10, 1000, 40, 5);
  layout.frames[3].magic = PB_MAGIC_AUDIO;
  layout.frames[4].magic = "ZZZZ";  // other magics pass unchanged
  layout.durationMs = 10000;
  return layout;
}

}  // namespace

TEST(StreamFileReader, HandsOutEveryStoredFrameUpToTheTrailer) {
  const fixtures::StreamFileLayout layout = TenFrames();
  const std::string file = fixtures::MakeStreamFile(layout);
  auto reader = OpenStream(file);
  ASSERT_TRUE(reader);
  EXPECT_EQ(std::memcmp(&reader->Header(), file.data(), 16), 0);
  EXPECT_EQ(reader->DurationSeconds(), 10u);
  // The file is a 16-byte header, the frames and the trailer. Frames are stored just as they are
  // sent, so reading them all must give back the bytes between the other two.
  const size_t dataEnd = file.size() - PB_TRAILER_BYTES;
  EXPECT_EQ(WireFrames(*reader), file.substr(16, dataEnd - 16));
}

// Found by the randomized client: a file that could not be opened reaches the readers as none.
TEST(RecordSourceTest, NoFileOpensNoReader) {
  uint32_t error = 0;
  EXPECT_FALSE(StreamFileReader::Open(nullptr, &error));
  EXPECT_EQ(error, uint32_t(kReaderCannotOpen));
  EXPECT_FALSE(AviFileReader::Open(nullptr, &error));
  EXPECT_EQ(error, uint32_t(kReaderCannotOpen));
  EXPECT_FALSE(OpenRecordSource(SourceKind::kStreamFile, nullptr));
  EXPECT_FALSE(OpenRecordSource(SourceKind::kAviFile, nullptr));
}

TEST(StreamFileReader, WithoutTrailerPlaysFromTheFirstFrameAndCannotSeek) {
  fixtures::StreamFileLayout layout = TenFrames();
  layout.trailer = false;
  layout.frames = fixtures::VideoFrames(3, 70000, 40, 1);  // long enough to hold a trailer
  const std::string file = fixtures::MakeStreamFile(layout);
  auto reader = OpenStream(file);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->DurationSeconds(), 0u);
  EXPECT_FALSE(reader->HasIndex());
  MediaFrame frame;
  ASSERT_TRUE(reader->NextFrame(&frame));
  // Without an index the seek must leave the position alone: the first frame was read before it,
  // so the second (40 ms) comes next, and just the third, 16 + 70000 bytes, is left for the last
  // check.
  reader->SeekPercent(50);
  ASSERT_TRUE(reader->NextFrame(&frame));
  EXPECT_EQ(frame.header.timeMs, 40u);
  EXPECT_EQ(WireFrames(*reader).size(), 16 + 70000u);
}

TEST(StreamFileReader, RefusesFilesTooShortForATrailer) {
  fixtures::StreamFileLayout layout = TenFrames();
  layout.trailer = false;
  uint32_t error = 0;
  // The file has 16 + 10 x 1016 = 10176 bytes, less than a trailer takes, so there is no position
  // at which to look for one. A file of four bytes gives the same error.
  EXPECT_FALSE(OpenStream(fixtures::MakeStreamFile(layout), &error));
  EXPECT_EQ(error, uint32_t(kReaderNoTrailerPosition));
  EXPECT_FALSE(OpenStream("HXVS", &error));
  EXPECT_EQ(error, uint32_t(kReaderNoTrailerPosition));
}

TEST(StreamFileReader, SeeksToTheFirstIndexedFrameAtThePercent) {
  fixtures::StreamFileLayout layout;
  layout.frames = fixtures::VideoFrames(100, 100, 100, 10);  // key frames every second
  layout.durationMs = 10000;
  const std::string file = fixtures::MakeStreamFile(layout);
  auto reader = OpenStream(file);
  ASSERT_TRUE(reader);
  MediaFrame frame;
  reader->SeekPercent(45);  // 4.5 s: the key frame at 5 s
  ASSERT_TRUE(reader->NextFrame(&frame));
  EXPECT_EQ(frame.header.timeMs, 5000u);
  reader->SeekPercent(0);
  ASSERT_TRUE(reader->NextFrame(&frame));
  EXPECT_EQ(frame.header.timeMs, 0u);
  // 99% is 9900 ms and the last key frame lies at 9000 ms, so the seek finds nothing. The frame at
  // 0 ms was read just before, so the one at 100 ms follows.
  reader->SeekPercent(99);  // past the last key frame: stays
  ASSERT_TRUE(reader->NextFrame(&frame));
  EXPECT_EQ(frame.header.timeMs, 100u);
}

TEST(StreamFileReader, EndsAtFramesThatDoNotFit) {
  struct Case {
    const char* what;
    uint32_t length;
  } cases[] = {{"longer than the frame buffer", PB_FRAME_PAYLOAD_MAX + 1},
               {"reaching into the trailer", 0},
               {"past the end of the file", 0xFFFFFFF0u}};
  for (const Case& c : cases) {
    fixtures::StreamFileLayout layout = TenFrames();
    std::string file = fixtures::MakeStreamFile(layout);
    const uint64_t second = fixtures::StreamFrameOffset(layout, 1);
    const uint64_t trailer = file.size() - PB_TRAILER_BYTES;
    // A length of 0 in the table marks the case worked out here. `trailer - second - 16` is the
    // longest payload that still ends at the trailer; one byte more reaches into it.
    const uint32_t length = c.length ? c.length : uint32_t(trailer - second - 16 + 1);
    // The length field follows the four magic bytes. With 0xFFFFFFF0, adding the 16-byte header in
    // 32 bits would wrap to 0 and look like a frame that fits, so this case catches a sum made in
    // 32 bits.
    std::memcpy(&file[second + 4], &length, 4);
    auto reader = OpenStream(file);
    ASSERT_TRUE(reader) << c.what;
    MediaFrame frame;
    EXPECT_TRUE(reader->NextFrame(&frame)) << c.what;
    EXPECT_FALSE(reader->NextFrame(&frame)) << c.what;
  }
}

TEST(StreamFileReader, IgnoresIndexEntriesOutsideTheFrames) {
  fixtures::StreamFileLayout layout = TenFrames();
  std::string file = fixtures::MakeStreamFile(layout);
  const size_t index = file.size() - PB_INDEX_BYTES;
  // Offset 8 lies inside the file header, and 100 bytes before the end lies inside the trailer.
  // The second entry's time, 5000 ms, is just what a seek to 50% of 10000 ms asks for, so a reader
  // that took the entry would jump there.
  const FrameIndexEntry wild[] = {{8, 0}, {uint32_t(file.size() - 100), 5000}};
  std::memcpy(&file[index], wild, sizeof(wild));
  auto reader = OpenStream(file);
  ASSERT_TRUE(reader);
  reader->SeekPercent(50);
  MediaFrame frame;
  ASSERT_TRUE(reader->NextFrame(&frame));
  EXPECT_EQ(frame.header.timeMs, 0u);  // nothing moved
}

TEST(AviFileReader, ConvertsChunksToStreamFrames) {
  fixtures::AviFileLayout layout;
  layout.chunks = fixtures::AviChunks(3, 300, 2, true);
  auto reader = OpenAvi(fixtures::MakeAviFile(layout));
  ASSERT_TRUE(reader);
  const StreamFileHeader header = reader->StreamHeader();
  EXPECT_EQ(std::string(header.magic, 4), "HXVS");
  EXPECT_EQ(header.width, 352u);
  EXPECT_EQ(header.height, 288u);
  EXPECT_EQ(header.flag, uint32_t(PB_AUDIO_G726));

  // Video and audio keep separate clocks: video moves on 40 ms a chunk and audio 20 ms, and a
  // frame is stamped after its step, so the first video frame says 40 and not 0. Every second
  // video chunk is a key frame, hence flag 1 on the first and third; audio has 0.
  struct Expected {
    const char* magic;
    uint32_t timeMs;
    uint32_t flag;
  } expected[] = {{"HXVF", 40, 1}, {"HXAF", 20, 0}, {"HXVF", 80, 0},
                  {"HXAF", 40, 0}, {"HXVF", 120, 1}, {"HXAF", 60, 0}};
  for (size_t i = 0; i < 6; ++i) {
    MediaFrame frame;
    ASSERT_TRUE(reader->NextFrame(&frame)) << i;
    EXPECT_EQ(std::string(frame.header.magic, 4), expected[i].magic) << i;
    EXPECT_EQ(frame.header.timeMs, expected[i].timeMs) << i;
    EXPECT_EQ(frame.header.flag, expected[i].flag) << i;
    const std::string& data = layout.chunks[i].data;
    if (layout.chunks[i].video) {
      ASSERT_EQ(frame.header.length, data.size());
      EXPECT_EQ(std::string(reinterpret_cast<char*>(frame.payload), data.size()), data);
    } else {
      // Audio gains a four-byte prefix before the chunk's data. The expected prefix is built with
      // an explicit length because it begins with a NUL.
      ASSERT_EQ(frame.header.length, data.size() + 4);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(frame.payload), 4),
                std::string("\x00\x01\x14\x00", 4));
      EXPECT_EQ(std::string(reinterpret_cast<char*>(frame.payload) + 4, data.size()), data);
    }
  }
  MediaFrame frame;
  EXPECT_FALSE(reader->NextFrame(&frame));  // "idx1" ends the chunks
}

TEST(AviFileReader, G711AudioHasItsOwnPrefixAndFlag) {
  fixtures::AviFileLayout layout;
  layout.audioHandler = "g711";
  layout.chunks = fixtures::AviChunks(1, 100, 1, true);
  auto reader = OpenAvi(fixtures::MakeAviFile(layout));
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->StreamHeader().flag, uint32_t(PB_AUDIO_G711));
  MediaFrame frame;
  // The first frame is the video chunk; the audio chunk whose prefix is checked comes second.
  ASSERT_TRUE(reader->NextFrame(&frame));
  ASSERT_TRUE(reader->NextFrame(&frame));
  EXPECT_EQ(frame.payload[2], PB_AUDIO_PREFIX_G711);
}

TEST(AviFileReader, MediaInfoTellsTheDurationFromTheIndex) {
  fixtures::AviFileLayout layout;
  layout.usPerFrame = 1000000;  // one frame a second
  layout.chunks = fixtures::AviChunks(3725, 8, 25, false);
  auto reader = OpenAvi(fixtures::MakeAviFile(layout));
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->DurationMs(), 3724000u);  // the time of the last frame
  // The first of the 3725 frames is at 0 s, so the last is at 3724 s, which is 1 x 3600 + 2 x 60 +
  // 4.
  EXPECT_EQ(reader->Info().hours, 1u);
  EXPECT_EQ(reader->Info().minutes, 2u);
  EXPECT_EQ(reader->Info().seconds, 4u);
}

TEST(AviFileReader, RefusesOtherCodecsAndUnusableLayouts) {
  using Layout = fixtures::AviFileLayout;
  auto putU32 = [](std::string& f, size_t at, uint32_t value) { std::memcpy(&f[at], &value, 4); };
  // The first chunk begins at `AviMoviStart()`. The four bytes before it hold the "movi" tag, and
  // the four before those the list's size, which counts the tag and so cannot be below 4.
  const size_t moviSize = fixtures::AviMoviStart() - 8;
  // A case changes either the layout before the file is built or the bytes afterwards; a null
  // function is skipped. The index size 0x7FFFFFF0 is a multiple of 16, so that case fails for
  // reaching past the end and not for its shape.
  struct Case {
    const char* what;
    std::function<void(Layout&)> change;
    std::function<void(std::string&)> bytes;
    uint32_t error;
  } cases[] = {
      {"MJPEG video", [](Layout& s) { s.videoHandler = "MJPG"; }, nullptr, kReaderBadArgument},
      {"PCM audio", [](Layout& s) { s.audioHandler = "pcm "; }, nullptr, kReaderBadArgument},
      {"no frame period", [](Layout& s) { s.usPerFrame = 0; }, nullptr, kReaderBadAviHeader},
      {"video header not 56 bytes", nullptr, [](std::string& f) { f[32 + 56 + 16] = 60; },
       kReaderBadAviHeader},
      {"movi size below 4", nullptr, [&](std::string& f) { putU32(f, moviSize, 2); },
       kReaderBadAviHeader},
      {"movi size past the end", nullptr, [&](std::string& f) { putU32(f, moviSize, 0xFFFFFF00u); },
       kReaderBadAviHeader},
      {"index size not a multiple of 16", nullptr,
       [&](std::string& f) { putU32(f, f.rfind("idx1") + 4, 4 * 16 + 8); }, kReaderBadAviHeader},
      {"index past the end", nullptr,
       [&](std::string& f) { putU32(f, f.rfind("idx1") + 4, 0x7FFFFFF0u); }, kReaderBadAviHeader},
      {"cut short", nullptr, [](std::string& f) { f.resize(200); }, kReaderBadAviHeader},
  };
  for (const Case& c : cases) {
    Layout layout;
    layout.chunks = fixtures::AviChunks(4, 50, 2, true);
    if (c.change) c.change(layout);
    std::string file = fixtures::MakeAviFile(layout);
    if (c.bytes) c.bytes(file);
    uint32_t error = 0;
    EXPECT_FALSE(OpenAvi(file, &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(AviFileReader, SeeksToKeyFramesWithinTheDuration) {
  fixtures::AviFileLayout layout;
  layout.chunks = fixtures::AviChunks(100, 20, 10, true);  // 40 ms frames, key every 400 ms
  auto reader = OpenAvi(fixtures::MakeAviFile(layout));
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->DurationMs(), 3960u);
  EXPECT_EQ(reader->SeekMs(1000), 0);  // the key frame at 1200 ms
  MediaFrame frame;
  ASSERT_TRUE(reader->NextFrame(&frame));
  // The index counts a frame from its start, while the stream stamps it one period later: the key
  // frame at 1200 ms goes out as 1240. In the same way the seek to -5, taken as the start, gives
  // 40.
  EXPECT_EQ(frame.header.timeMs, 1240u);
  EXPECT_EQ(frame.header.flag, 1u);
  EXPECT_EQ(reader->SeekMs(-5), 0);
  ASSERT_TRUE(reader->NextFrame(&frame));
  EXPECT_EQ(frame.header.timeMs, 40u);
  // The last key frame lies at 3600 ms and the duration is 99 x 40 = 3960 ms. 3700 falls between
  // them and gives -1, while 4000 is past the duration and has its own result.
  EXPECT_EQ(reader->SeekMs(3700), -1);  // within the duration, after the last key frame
  EXPECT_EQ(reader->SeekMs(4000), int64_t(kReaderBeyondDuration));
}

TEST(AviFileReader, WithoutIndexPlaysButCannotSeek) {
  fixtures::AviFileLayout layout;
  layout.index = false;
  layout.chunks = fixtures::AviChunks(3, 20, 1, false);
  auto reader = OpenAvi(fixtures::MakeAviFile(layout));
  ASSERT_TRUE(reader);
  // Even a seek to 0 fails without an index, but it must not disturb the reading: all three frames
  // still follow.
  EXPECT_EQ(reader->SeekMs(0), -1);
  MediaFrame frame;
  int frames = 0;
  while (reader->NextFrame(&frame)) ++frames;
  EXPECT_EQ(frames, 3);
}

TEST(AviFileReader, EndsAtAChunkLongerThanTheBuffer) {
  fixtures::AviFileLayout layout;
  layout.chunks = fixtures::AviChunks(3, 20, 1, false);
  std::string file = fixtures::MakeAviFile(layout);
  const uint32_t huge = PB_FRAME_PAYLOAD_MAX + 1;
  // Skips the first chunk, 8 bytes of header and 20 of data, and then the second chunk's four-byte
  // id, to land on its length. The first chunk stays whole, so the reader opens, hands out one
  // frame and ends at the second.
  std::memcpy(&file[fixtures::AviMoviStart() + 8 + 20 + 4], &huge, 4);
  auto reader = OpenAvi(file);
  ASSERT_TRUE(reader);
  MediaFrame frame;
  EXPECT_TRUE(reader->NextFrame(&frame));
  EXPECT_FALSE(reader->NextFrame(&frame));
}
