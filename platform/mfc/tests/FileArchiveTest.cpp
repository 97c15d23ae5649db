/*
 * Passes known bytes through the file and archive classes and compares them with what separate
 * helpers read or write on disk. An archive works on a file that is already open, in one direction
 * chosen at construction. Because it buffers, the tests look at the stored bytes after closing and
 * at the file position after a flush.
 */
#include <gtest/gtest.h>

#include <string>

#include "mfc/core/CArchive.h"
#include "mfc/core/CFile.h"
#include "support/TempDir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// Values run 3, 10, 17 and wrap at 256, repeating only every 256 bytes, so a small shift or a lost
// piece shows.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  return bytes;
}

TEST(CFile, OpenModes) {
  TempDir dir;
  const std::string path = dir.File("f.bin");
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(path.c_str(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);

  WriteFileBytes(path, "old content");
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate));
  // Keeping the old content still leaves the position at 0, where "+" would overwrite the "o".
  file.SeekToEnd();
  file.Write("+", 1);
  file.Close();
  EXPECT_EQ(ReadFileBytes(path), "old content+");

  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeWrite | CFile::modeCreate));
  EXPECT_EQ(file.GetLength(), 0u);
  file.Close();

  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
  char byte;
  EXPECT_THROW(file.Write(&byte, 1), CFileException);
}

TEST(CArchive, BufferedRoundTripAcrossBufferEdges) {
  TempDir dir;
  const std::string path = dir.File("a.bin");
  const std::string bytes = Pattern(10000);
  {
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeWrite | CFile::modeCreate));
    CArchive archive(&file, CArchive::store);
    archive << std::int32_t{-2};
    archive.Write(bytes.data(), 10);  // small pieces and one larger than the buffer
    archive.Write(bytes.data() + 10, 5000);
    archive.Write(bytes.data() + 5010, 4990);
    // Closing writes out what is still buffered; the size is 4 + 10 + 5000 + 4990 = 10004.
    archive.Close();
  }
  const std::string stored = ReadFileBytes(path);
  ASSERT_EQ(stored.size(), 10004u);
  EXPECT_EQ(stored.substr(0, 4), std::string("\xFE\xFF\xFF\xFF", 4));
  EXPECT_EQ(stored.substr(4), bytes);

  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  CArchive archive(&file, CArchive::load);
  std::string back(10004 + 50, '\0');
  unsigned got = archive.Read(&back[0], 3);
  got += archive.Read(&back[3], 6000);
  // The three reads ask for 10054 bytes, 50 too many, so this one returns 4001.
  got += archive.Read(&back[6003], 4051);
  EXPECT_EQ(got, 10004u) << "reads are short only at the end of the file";
  back.resize(got);
  EXPECT_EQ(back, stored);
}

TEST(CArchive, LoadingFlushLeavesTheFileWhereTheReaderStands) {
  TempDir dir;
  const std::string path = dir.File("b.bin");
  WriteFileBytes(path, Pattern(100));
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  CArchive archive(&file, CArchive::load);
  char four[4];
  ASSERT_EQ(archive.Read(four, 4), 4u);
  // Loading reads ahead, so the flush must move the file back over unread bytes: with all 100
  // buffered, back 96 to position 4.
  archive.Flush();
  EXPECT_EQ(file.GetPosition(), 4u);
}

}  // namespace
