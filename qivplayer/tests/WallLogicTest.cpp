// The wall's and the record list's rules that need no window: the grid, the speed steps, the
// time label, snapshot names, the SDK's speed codes, captions, BMP headers and what a scan or a
// search lists.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "playback/PackedDibFile.h"
#include "playback/PlayPane.h"
#include "support/TempDir.h"
#include "views/RecordScan.h"
#include "views/WallGeometry.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFileBytes;

// For the layout counts the cells form a square grid, numbered row by row from the top left. Cell
// sizes are whole pixels, and what the division leaves over stays unused at the right or bottom.
TEST(QivWallGrid, CellsForTheLayoutCounts) {
  const CRect client(0, 0, 800, 600);
  const std::vector<CRect> four = wall::Cells(client, 4);
  ASSERT_EQ(four.size(), 4u);
  EXPECT_EQ(four[0], CRect(0, 0, 400, 300));
  EXPECT_EQ(four[1], CRect(400, 0, 800, 300));
  EXPECT_EQ(four[3], CRect(400, 300, 800, 600));

  const std::vector<CRect> nine = wall::Cells(client, 9);
  // Cell 4 is the middle one, row 1 and column 1. 800 / 3 gives 266, so the third column ends at
  // 798 and two pixels remain free.
  EXPECT_EQ(nine[4], CRect(266, 200, 532, 400));
  EXPECT_EQ(nine[8], CRect(532, 400, 798, 600));

  const std::vector<CRect> all = wall::Cells(client, 64);
  ASSERT_EQ(all.size(), 64u);
  // With eight columns, index 9 is the second cell of the second row, and a cell measures 800 / 8
  // by 600 / 8, or 100 by 75.
  EXPECT_EQ(all[9], CRect(100, 75, 200, 150));
  EXPECT_EQ(all[63], CRect(700, 525, 800, 600));

  // Counts outside the table: that many full-width rows share the height.
  const std::vector<CRect> one = wall::Cells(client, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], client);
  const std::vector<CRect> three = wall::Cells(client, 3);
  EXPECT_EQ(three[2], CRect(0, 400, 800, 600));
}

// Below 1.0 a step is 0.1, above it a whole 1. From 1.0 itself the way down is to 0.9 and the way
// up to 2.0. The ends 0.1 and 10.0 hold.
TEST(QivWallSpeed, StepsDownAndUp) {
  struct Case {
    double from;
    double slower;
    double faster;
  };
  const Case cases[] = {
      {1.0, 0.9, 2.0}, {0.9, 0.8, 1.0}, {0.1, 0.1, 0.2}, {2.0, 1.0, 3.0}, {10.0, 9.0, 10.0},
  };
  for (const Case& c : cases) {
    // Tenths have no exact binary form, so the speeds are compared with a small tolerance.
    EXPECT_NEAR(wall::Slower(c.from), c.slower, 1e-9) << c.from;
    EXPECT_NEAR(wall::Faster(c.from), c.faster, 1e-9) << c.from;
  }
  // Ten steps down from 1.0 end at 0.1 and stay there.
  double speed = 1.0;
  // Nine steps lead from 1.0 to 0.1, so the last three of the twelve test that the lower end holds
  // even with the rounding errors added up on the way.
  for (int i = 0; i < 12; ++i) speed = wall::Slower(speed);
  EXPECT_NEAR(speed, 0.1, 1e-9);
}

// Slow speeds give minus the number of tenths missing from 1.0, so 0.5 gives -5, normal speed
// gives 0 and faster ones give the speed itself. The value just above 0.9 demands rounding:
// cutting off -0.999999999 would give 0, the code for normal speed.
TEST(QivWallSpeed, DeviceSdkSpeedCodes) {
  const struct {
    double speed;
    int code;
  } cases[] = {{0.1, -9}, {0.5, -5}, {0.9, -1}, {0.9000000001, -1}, {1.0, 0}, {2.0, 2}, {10.0, 10}};
  for (const auto& c : cases) EXPECT_EQ(CPlayPane::SpeedCode(c.speed), c.code) << c.speed;
}

TEST(QivWallText, TimeLabelAndCaption) {
  // 3725 s is 3600 + 2 * 60 + 5, shown as 01:02:05.
  EXPECT_EQ(std::string(wall::TimeLabel(3725, 7200)), "01:02:05/02:00:00");
  EXPECT_EQ(std::string(wall::TimeLabel(0, 59)), "00:00:00/00:00:59");
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {{"D:\\Record\\Cam1\\M1.asf", "Cam1"}, {"Cam1\\M1.asf", ""}, {"M1.asf", ""},
               {"\\M1.asf", ""}, {".\\Record\\A1\\x.avi", "A1"}};
  // The folder is the text between the last two backslashes. A path with fewer than two gives an
  // empty name, even "Cam1\M1.asf".
  for (const auto& c : cases) EXPECT_EQ(std::string(CPlayPane::FolderName(c.path)), c.folder) << c.path;
}

// The plain name is taken if it is free, otherwise the first free one of _1, _2 and so on. The
// function only looks for a name, so the test creates the files that block it. The folder of 300
// characters is longer than MAX_PATH, which gives an empty result.
TEST(QivWallText, SnapshotNamesNeverOverwrite) {
  TempDir folder;
  const std::string base = folder.Path().substr(0, folder.Path().size() - 1);
  EXPECT_EQ(std::string(wall::SnapshotPath(base.c_str(), "20260101_101010")),
            base + "\\20260101_101010.bmp");
  WriteFileBytes(base + "\\20260101_101010.bmp", "x");
  WriteFileBytes(base + "\\20260101_101010_1.bmp", "x");
  EXPECT_EQ(std::string(wall::SnapshotPath(base.c_str(), "20260101_101010")),
            base + "\\20260101_101010_2.bmp");
  // Too long a path is refused, not cut.
  EXPECT_EQ(std::string(wall::SnapshotPath(std::string(300, 'a').c_str(), "x")), "");
}

// Makes a 4 by 2 bitmap in memory: the info header, then the given number of zero bytes. That
// number has to cover the colour masks or colour table as well as the pixels.
std::vector<uint8_t> Dib(WORD bits, DWORD compression, DWORD coloursUsed, size_t pixels) {
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof header;
  header.biWidth = 4;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = bits;
  header.biCompression = compression;
  header.biClrUsed = coloursUsed;
  std::vector<uint8_t> dib(sizeof header + pixels);
  memcpy(dib.data(), &header, sizeof header);
  return dib;
}

// The pixels start after the 14-byte file header, the 40-byte info header and whatever precedes
// them. Three bit-field masks add 12 bytes, which gives 66. An 8-bit picture that states no colour
// count has 256 entries of 4 bytes, 1024 in all, while a stated 16 adds only 64.
TEST(QivSnapshotFile, PixelOffsetFollowsTheHeader) {
  const struct {
    WORD bits;
    DWORD compression;
    DWORD used;
    size_t extra;
    uint32_t offset;
  } cases[] = {
      {24, BI_RGB, 0, 32, 54},
      {32, BI_BITFIELDS, 0, 12 + 32, 66},
      {8, BI_RGB, 0, 1024 + 8, 54 + 1024},
      {8, BI_RGB, 16, 64 + 8, 54 + 64},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> dib = Dib(c.bits, c.compression, c.used, c.extra);
    EXPECT_EQ(packed_dib::PixelOffset(dib.data(), dib.size()), c.offset) << c.bits;
    // The file is the bitmap in memory with the 14-byte file header put in front, so both its
    // length and bfSize grow by exactly that.
    const std::vector<uint8_t> file = packed_dib::MakeFile(dib.data(), dib.size());
    ASSERT_EQ(file.size(), 14 + dib.size());
    BITMAPFILEHEADER header;
    memcpy(&header, file.data(), sizeof header);
    // The little-endian form of the letters "BM", with which a BMP file begins.
    EXPECT_EQ(header.bfType, 0x4D42);
    EXPECT_EQ(header.bfSize, 14 + dib.size());
    EXPECT_EQ(header.bfOffBits, c.offset);
  }
  // A colour table that would not fit, a short or absurd bitmap: no file.
  const std::vector<uint8_t> shortTable = Dib(8, BI_RGB, 0, 16);
  // The table needs 1024 bytes and only 16 follow the header. The next check passes 20 bytes, less
  // than the header itself.
  EXPECT_TRUE(packed_dib::MakeFile(shortTable.data(), shortTable.size()).empty());
  EXPECT_TRUE(packed_dib::MakeFile(shortTable.data(), 20).empty());
  // The buffer is far smaller than the size passed here, so the size has to be refused before
  // anything is read on the strength of it. An offset of 0 means refused.
  EXPECT_EQ(packed_dib::PixelOffset(shortTable.data(), packed_dib::kLargestImage + 1), 0u);
}

// A folder that already ends in "Record", with or without a backslash, stays as it is. For typed
// text, trailing spaces go and a closing backslash is added, and blank text falls back to
// ".\Record\".
TEST(QivRecordScan, RecordSuffixAndFolderText) {
  const struct {
    const char* folder;
    const char* scanned;
  } cases[] = {{"D:\\data", "D:\\data\\Record\\"}, {"D:\\data\\", "D:\\data\\Record\\"},
               {"D:\\Record", "D:\\Record"}, {".\\Record\\", ".\\Record\\"}};
  for (const auto& c : cases) EXPECT_EQ(record_scan::WithRecordSuffix(c.folder), c.scanned);
  EXPECT_EQ(record_scan::NormalisedFolder("D:\\Record  "), "D:\\Record\\");
  EXPECT_EQ(record_scan::NormalisedFolder(" "), ".\\Record\\");
}

// A refresh goes by the name alone: it needs a "_" and one of the known extensions in lower case.
// A search compares the date and time in the name with both ends of the range, then the device
// text.
TEST(QivRecordScan, WhatRefreshAndSearchList) {
  const struct {
    const char* name;
    bool listed;
  } refresh[] = {{"M20130731_102030.asf", true},  {"M20130731_102030.avi", true},
                 {"M20130731_102030.rm", true},   {"M20130731_102030.rmvb", true},
                 {"M20130731_102030.wav", true},  {"M20130731.asf", false},
                 {"M20130731_102030.txt", false}, {"M20130731_102030.ASF", false}};
  for (const auto& c : refresh) EXPECT_EQ(record_scan::AcceptedByRefresh(c.name), c.listed) << c.name;

  record_scan::SearchFilter filter{"", "20130731_100000", "20130731_102030"};
  const struct {
    const char* name;
    const char* device;
    const char* deviceText;
    bool listed;
  } search[] = {
      {"M20130731_102030.asf", "A1", "", true},   // the end is included
      {"M20130731_100000.asf", "A1", "", true},   // and the start
      {"M20130731_102031.asf", "A1", "", false},
      {"M20130731_095959.asf", "A1", "", false},
      {"M20130731_102030.txt", "A1", "", true},   // an empty device box tests no extension
      {"M20130731_102030.txt", "A1", "A", false},
      {"M20130731_102030.asf", "CAM", "A", true},
      {"M20130731_102030.asf", "B2", "A", false},
      {"M20130731_102030.asf", "A1", "a", false},
  };
  for (const auto& c : search) {
    // Only the device text changes from case to case; the time range stays the same.
    filter.device = c.deviceText;
    EXPECT_EQ(record_scan::AcceptedBySearch(c.name, c.device, filter), c.listed)
        << c.name << " in " << c.device << " for '" << c.deviceText << "'";
  }
}

// A file's device is the folder directly around it, so the one in "B2\deep" belongs to "deep" and
// not to B2. A file straight under the root gets an empty device. The date group is the part
// before the "_", whether or not it is a date, as "top" shows.
TEST(QivRecordScan, WalkFindsFilesOfDeviceFoldersAndKeepsTheirPaths) {
  TempDir root;
  const std::string record = root.File("Record\\");
  for (const char* folder : {"Record", "Record\\A1", "Record\\B2", "Record\\B2\\deep"}) {
    CreateDirectoryA(root.File(folder).c_str(), nullptr);
  }
  for (const char* file : {"Record\\top_1.asf", "Record\\A1\\M20130731_102030.asf",
                           "Record\\A1\\A20130731_110000.avi", "Record\\B2\\x.txt",
                           "Record\\B2\\deep\\S20130731_000000.asf"}) {
    WriteFileBytes(root.File(file), "");
  }
  std::set<std::string> found;
  // The first callback decides by name which files count, the second receives those accepted.
  // "x.txt" is turned down by the first and so never reaches the set.
  record_scan::Walk(
      record, [](const std::string& name, const std::string&) { return record_scan::AcceptedByRefresh(name); },
      [&](const record_scan::FoundRecord& r) { found.insert(r.device + "|" + r.dateGroup + "|" + r.path); });
  const std::set<std::string> expected = {
      "|top|" + record + "top_1.asf",  // the list drops files without a device later
      "A1|M20130731|" + record + "A1\\M20130731_102030.asf",
      "A1|A20130731|" + record + "A1\\A20130731_110000.avi",
      "deep|S20130731|" + record + "B2\\deep\\S20130731_000000.asf",
  };
  EXPECT_EQ(found, expected);
}

// The link "Record\A1\loop" leads back to "Record", so following it would go on as A1\loop\A1\loop
// without end. The walk must stop by its depth limit.
TEST(QivRecordScan, LinkBackUpTheTreeEnds) {
  TempDir root;
  CreateDirectoryA(root.File("Record").c_str(), nullptr);
  CreateDirectoryA(root.File("Record\\A1").c_str(), nullptr);
  WriteFileBytes(root.File("Record\\A1\\M20130731_102030.asf"), "");
  const std::string linkPath = root.File("Record\\A1\\loop");
  const std::string targetPath = root.File("Record");
  const std::wstring link(linkPath.begin(), linkPath.end());
  const std::wstring target(targetPath.begin(), targetPath.end());
  // Windows may refuse to create links without a special right, in which case the test is skipped
  // rather than failed.
  if (!CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY)) {
    GTEST_SKIP() << "no directory links here";
  }
  int count = 0;
  record_scan::Walk(
      root.File("Record\\"), [](const std::string&, const std::string&) { return true; },
      [&](const record_scan::FoundRecord&) { ++count; });
  // Once through the link at most per level, bounded by the depth.
  EXPECT_GE(count, 1);
  // There is only one real file and one folder per level, so a level can report it at most once.
  EXPECT_LE(count, record_scan::kDeepestLevel + 1);
}

}  // namespace
