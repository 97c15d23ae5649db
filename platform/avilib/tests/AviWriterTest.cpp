// Layout checks that a demuxer relies on; ffprobe reads the files in the host-side test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AviWriter.h"
#include "support/TempDir.h"

using testing_support::ReadFileBytes;
using testing_support::TempDir;

namespace {

// Copies the bytes instead of casting the pointer, since a field may lie at any alignment. The
// value is read in the host's byte order, which must be little-endian to match RIFF, and at + 4
// must not pass the end of bytes.
uint32_t U32At(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

}  // namespace

TEST(AviWriter, SizesAndIndexMatchWhatWasWritten) {
  TempDir dir;
  auto writer = AviWriter::OpenOutput(dir.File("a.avi"));
  ASSERT_TRUE(writer);
  writer->SetVideo(640, 480, 20, "MJPG");
  const std::string odd(3, 'x'), even(4, 'y');
  ASSERT_TRUE(writer->WriteVideoFrame(odd.data(), odd.size()));
  EXPECT_FALSE(writer->WriteAudio(even.data(), even.size())) << "audio needs a format first";
  writer->SetAudio(1, 8000, 16, 1);
  ASSERT_TRUE(writer->WriteAudio(even.data(), even.size()));
  ASSERT_TRUE(writer->WriteVideoFrame(even.data(), even.size()));
  // 1000000 / 25 gives the 40000 checked below; the earlier rate of 20 would give 50000.
  writer->SetVideo(640, 480, 25, "MJPG");  // the last format set is what the file says
  ASSERT_TRUE(writer->Close());

  std::string file = ReadFileBytes(dir.File("a.avi"));
  ASSERT_EQ(file.compare(0, 4, "RIFF"), 0);
  // A RIFF size leaves out its own 8 bytes of tag and length.
  EXPECT_EQ(U32At(file, 4), file.size() - 8);
  EXPECT_EQ(file.compare(8, 4, "AVI "), 0);
  EXPECT_EQ(U32At(file, 48), 2u) << "total frames";
  EXPECT_EQ(U32At(file, 56), 2u) << "streams";
  EXPECT_EQ(U32At(file, 32), 40000u) << "microseconds per frame at 25 fps";

  // Chunks: odd lengths are padded to even; the index points at each chunk from "movi".
  size_t movi = file.find("movi");
  ASSERT_NE(movi, std::string::npos);
  EXPECT_EQ(file.compare(movi + 4, 4, "00dc"), 0);
  EXPECT_EQ(U32At(file, movi + 8), 3u);
  // The first chunk starts at movi + 4 and takes 8 header bytes, 3 data bytes and 1 pad byte, so
  // the next starts at movi + 16. Its size field still says 3, without the pad.
  EXPECT_EQ(file.compare(movi + 16, 4, "01wb"), 0);
  size_t idx1 = file.find("idx1");
  ASSERT_NE(idx1, std::string::npos);
  // Three entries of 16 bytes: the audio refused before SetAudio must leave none.
  EXPECT_EQ(U32At(file, idx1 + 4), 3u * 16);
  const char* ids[] = {"00dc", "01wb", "00dc"};
  for (int i = 0; i < 3; ++i) {
    size_t entry = idx1 + 8 + 16 * i;
    EXPECT_EQ(file.compare(entry, 4, ids[i]), 0) << i;
    // An entry holds the chunk id at 0, the offset at 8 and the size at 12. The first offset is 4,
    // as it counts from the "movi" tag itself.
    size_t chunk = movi + U32At(file, entry + 8);
    EXPECT_EQ(file.compare(chunk, 4, ids[i]), 0) << i;
    EXPECT_EQ(U32At(file, chunk + 4), U32At(file, entry + 12)) << i;
  }
}

TEST(AviWriter, FailsCleanlyWhenTheFileCannotBeMade) {
  TempDir dir;
  EXPECT_FALSE(AviWriter::OpenOutput(dir.File("missing\\folder\\a.avi")));
}
