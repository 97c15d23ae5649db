// The reader against files of our own writer, whole, cut short, mangled and foreign.
#include "AviReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AviWriter.h"
#include "support/TempDir.h"

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

// The lengths 5, 7 and 3001 are all odd, so each picture needs a pad byte, and a mistake in the
// padding would shift the chunks after it. The reader does not decode pictures, so plain text will
// do.
const std::vector<std::string> kFrames = {"first", "second!", std::string(3001, 'z')};

// With sound, a "01wb" chunk follows each picture, so the reader must skip entries of the other
// stream in both the index and the movie data.
std::string WriteSample(const TempDir& dir, const char* name, bool withAudio) {
  const std::string path = dir.File(name);
  auto writer = AviWriter::OpenOutput(path);
  writer->SetVideo(320, 240, 12.5, "MJPG");
  if (withAudio) writer->SetAudio(1, 8000, 16, 1);
  for (const std::string& frame : kFrames) {
    writer->WriteVideoFrame(frame.data(), frame.size());
    if (withAudio) writer->WriteAudio("pcm!", 4);
  }
  writer->Close();
  return path;
}

std::string FrameText(AviReader& reader, uint32_t index) {
  std::vector<uint8_t> bytes;
  // The marker keeps a failed read apart from a frame that is empty.
  if (!reader.ReadVideoFrame(index, &bytes)) return "<none>";
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(AviReader, ReadsWhatTheWriterWroteWithOrWithoutSound) {
  TempDir dir;
  for (bool withAudio : {false, true}) {
    auto reader = AviReader::Open(WriteSample(dir, withAudio ? "av.avi" : "v.avi", withAudio));
    ASSERT_TRUE(reader) << withAudio;
    EXPECT_EQ(reader->Width(), 320);
    EXPECT_EQ(reader->Height(), 240);
    EXPECT_DOUBLE_EQ(reader->FramesPerSecond(), 12.5);
    ASSERT_EQ(reader->VideoFrames(), kFrames.size());
    EXPECT_DOUBLE_EQ(reader->Seconds(), 3 / 12.5);
    // Any order, as a seek reads them.
    EXPECT_EQ(FrameText(*reader, 2), kFrames[2]);
    EXPECT_EQ(FrameText(*reader, 0), kFrames[0]);
    EXPECT_EQ(FrameText(*reader, 1), kFrames[1]);
    EXPECT_EQ(FrameText(*reader, 3), "<none>");
  }
}

TEST(AviReader, ABrokenIndexFallsBackToTheChunksAndBrokenFilesAreRefused) {
  TempDir dir;
  const std::string whole = ReadFileBytes(WriteSample(dir, "whole.avi", true));

  // The index cut off: the chunks themselves are still whole.
  const size_t index = whole.find("idx1");
  ASSERT_NE(index, std::string::npos);
  ASSERT_TRUE(WriteFileBytes(dir.File("noindex.avi"), whole.substr(0, index + 20)));
  // The cut leaves the index header and 12 bytes, less than one 16-byte entry, so ReadIndex finds
  // no entries and the movie data is scanned.
  auto noIndex = AviReader::Open(dir.File("noindex.avi"));
  ASSERT_TRUE(noIndex);
  ASSERT_EQ(noIndex->VideoFrames(), 3u);
  EXPECT_EQ(FrameText(*noIndex, 2), kFrames[2]);

  // An index entry that points past the end: the chunks decide.
  std::string pointing = whole;
  pointing[index + 8 + 8] = '\x7f';  // first entry's offset
  // With both bytes changed, the first offset goes from 4 to 0x7F00007F. That lies past the end
  // whether it is counted from the "movi" tag or from the file's start, so the whole index is
  // dropped.
  pointing[index + 8 + 11] = '\x7f';
  ASSERT_TRUE(WriteFileBytes(dir.File("pointing.avi"), pointing));
  auto repaired = AviReader::Open(dir.File("pointing.avi"));
  ASSERT_TRUE(repaired);
  EXPECT_EQ(FrameText(*repaired, 0), kFrames[0]);

  // Cut inside the last picture: only the whole ones are read.
  ASSERT_TRUE(WriteFileBytes(dir.File("cut.avi"), whole.substr(0, whole.find(std::string(100, 'z')))));
  // The cut falls right where the third picture's data begins. Its chunk header is still there but
  // promises 3001 bytes that are not, so the scan stops after two pictures.
  auto cut = AviReader::Open(dir.File("cut.avi"));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->VideoFrames(), 2u);

  // A chunk that claims more than a picture can be.
  std::string giant = whole.substr(0, index);
  const size_t first = giant.find("00dc");
  // This is the top byte of the little-endian size, which turns 5 into 0x7F000005, far above
  // kLargestFrame. The scan stops at this first chunk, and with no index and no frames Open
  // returns null.
  giant[first + 7] = '\x7f';
  ASSERT_TRUE(WriteFileBytes(dir.File("giant.avi"), giant));
  EXPECT_FALSE(AviReader::Open(dir.File("giant.avi")));

  // The RIFF tag is right but the form type is not "AVI ".
  ASSERT_TRUE(WriteFileBytes(dir.File("text.avi"), "RIFF....WAVEfmt nothing to see"));
  EXPECT_FALSE(AviReader::Open(dir.File("text.avi")));
  ASSERT_TRUE(WriteFileBytes(dir.File("empty.avi"), ""));
  EXPECT_FALSE(AviReader::Open(dir.File("empty.avi")));
  EXPECT_FALSE(AviReader::Open(dir.File("missing.avi")));
}

TEST(AviReader, AHeaderFloodedWithStreamListsIsRefusedAndAFewExtraListsAreRead) {
  TempDir dir;
  const std::string whole = ReadFileBytes(WriteSample(dir, "whole.avi", false));
  const size_t hdrl = whole.find("hdrl");
  ASSERT_NE(hdrl, std::string::npos);
  auto withEmptyLists = [&](uint32_t count) {
    std::string file = whole;
    // The explicit length is needed because the zero bytes of the size field would otherwise end
    // the string early. The list holds nothing but its type, so its size is 4.
    const std::string empty("LIST\x04\0\0\0strl", 12);
    std::string lists;
    lists.reserve(empty.size() * count);
    for (uint32_t i = 0; i < count; ++i) lists += empty;
    file.insert(hdrl + 4, lists);
    auto grow = [&](size_t sizeAt) {
      uint32_t size;
      std::memcpy(&size, &file[sizeAt], 4);
      size += static_cast<uint32_t>(lists.size());
      std::memcpy(&file[sizeAt], &size, 4);
    };
    // Both enclosing sizes must grow with the insertion, or the header list would end before the
    // real stream headers. The index needs no change, because its offsets count from the "movi"
    // tag, which moves along with the chunks.
    grow(4);         // RIFF
    grow(hdrl - 4);  // hdrl
    return file;
  };

  // Five extra lists join the header list and the real stream list, seven in all and well below
  // the reader's bound of 128.
  ASSERT_TRUE(WriteFileBytes(dir.File("few.avi"), withEmptyLists(5)));
  auto few = AviReader::Open(dir.File("few.avi"));
  ASSERT_TRUE(few);
  EXPECT_EQ(few->VideoFrames(), kFrames.size());
  EXPECT_EQ(FrameText(*few, 2), kFrames[2]);

  // Each list read once would still be 400,000 reads; the bound ends it after a few hundred.
  ASSERT_TRUE(WriteFileBytes(dir.File("flood.avi"), withEmptyLists(400000)));
  EXPECT_FALSE(AviReader::Open(dir.File("flood.avi")));
}
