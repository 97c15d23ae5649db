// The viewer's rules that need no window: the wall's twelve layouts, the names of recordings
// and snapshots, motion areas on the 40 x 30 grid and the PTZ bands of a picture.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "MotionMask.h"
#include "PtzBands.h"
#include "RecordNames.h"
#include "WallLayout.h"

using namespace tolvakit;

namespace {

long Area(const RECT& r) { return static_cast<long>(r.right - r.left) * (r.bottom - r.top); }

TEST(WallLayout, EveryModeTilesTheAreaWithItsViews) {
  // 1200 does not divide by 7 (7 x 171 = 1197), so a 49-view wall built from plainly divided cells
  // would leave a strip bare and fail the sum below.
  const RECT area{0, 0, 1200, 900};
  const int perPage[kWallModes] = {1, 4, 6, 8, 9, 16, 25, 36, 49, 64, 81, 100};
  for (int mode = 0; mode < kWallModes; ++mode) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(ViewsPerPage(mode), perPage[mode]);
    EXPECT_EQ(ModeOfViewsPerPage(perPage[mode]), mode);
    const auto cells = LayoutCells(mode, area, 0);
    ASSERT_EQ(static_cast<int>(cells.size()), perPage[mode]);
    long covered = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
      // The sum alone could hide an overlap balanced by a gap, so the pairs are compared as well.
      covered += Area(cells[i]);
      for (size_t j = i + 1; j < cells.size(); ++j) {
        RECT overlap;
        // IntersectRect returns FALSE for rectangles that merely share an edge, so neighbours
        // pass.
        EXPECT_FALSE(IntersectRect(&overlap, &cells[i], &cells[j])) << i << " and " << j;
      }
    }
    EXPECT_EQ(covered, Area(area));  // no gaps, no overlaps
  }
  // Modes run from 0 to 11, so 12 is the first invalid one; no mode shows five views.
  EXPECT_EQ(ViewsPerPage(12), 0);
  EXPECT_EQ(ModeOfViewsPerPage(5), -1);
}

TEST(WallLayout, TheSixAndEightViewModesShowOneBigView) {
  const RECT area{0, 0, 1200, 900};
  const auto six = LayoutCells(2, area, 0);
  // The big view takes two thirds each way: 800 of 1200 and 600 of 900. Views 1 and 2 stand beside
  // it, so view 3 opens the bottom row.
  EXPECT_EQ(six[0].right, 800);
  EXPECT_EQ(six[0].bottom, 600);
  EXPECT_EQ(six[1].left, 800);  // the column beside the big view comes first
  EXPECT_EQ(six[3].top, 600);
  const auto eight = LayoutCells(3, area, 0);
  // Here it is three quarters: 900 of 1200 and 675 of 900. Views 1 to 3 stand beside it and view 4
  // opens the bottom row.
  EXPECT_EQ(eight[0].right, 900);
  EXPECT_EQ(eight[0].bottom, 675);
  EXPECT_EQ(eight[4].top, 675);
  // A border leaves room around each view.
  const auto bordered = LayoutCells(1, area, 3);
  EXPECT_EQ(bordered[0].left, 3);
  // The second column starts at 1200 / 2 = 600, and the border moves the view in by 3.
  EXPECT_EQ(bordered[1].left, 603);
}

TEST(WallLayout, PagesStartAtMultiplesOfTheViewsPerPage) {
  // Rounded down to a whole page: 5 / 4 = 1 page of 4 gives 4, and 13 / 6 = 2 pages of 6 give 12.
  EXPECT_EQ(FirstViewOfPage(1, 5), 4);
  EXPECT_EQ(FirstViewOfPage(2, 13), 12);
  EXPECT_EQ(FirstViewOfPage(0, 7), 7);
  EXPECT_EQ(FirstViewOfPage(11, 99), 0);
}

// tm_year counts from 1900 and tm_mon from 0, so this is 7 December 2026, 09:05:03. Day and month
// differ, which shows up a swapped date order, and the single digits show the zero padding.
std::tm When() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  return t;
}

TEST(RecordNames, FolderTextKeepsNothingAFolderNameCannotHold) {
  struct Case {
    // Forbidden characters are dropped, not replaced, control characters included; the port
    // follows in brackets.
    const char* host;
    const char* folder;
  } cases[] = {
      {"192.168.1.20", "192.168.1.20(554)"},
      {"cam.example", "cam.example(554)"},
      {"fe80::1", "fe801(554)"},
      {"a\\b/c:d*e?f\"g<h>i|j", "abcdefghij(554)"},
      {"evil\r\nname\x01", "evilname(554)"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostFolderText(c.host, 554), c.folder) << c.host;
}

TEST(RecordNames, RecordPathsFollowViewCameraDateAndKind) {
  auto none = [](const std::string&) { return false; };
  struct Case {
    // Order 0 is year-month-day, 1 month-day-year and 2 day-month-year. View index 2 is written as
    // 03, and a manual recording gets no suffix.
    int order, kind;
    bool h264;
    const char* path;
  } cases[] = {
      {0, kRecordManual, false, "D:\\rec\\03_cam(8554)\\2026-12-07\\09_05_03.avi"},
      {2, kRecordAlarm, false, "D:\\rec\\03_cam(8554)\\07-12-2026\\09_05_03_Alarm.avi"},
      {1, kRecordSchedule, true, "D:\\rec\\03_cam(8554)\\12-07-2026\\09_05_03_Schedule.mp4"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RecordFilePath("D:\\rec\\", 2, "cam", 8554, When(), c.order, c.kind, c.h264, none), c.path);
}

TEST(RecordNames, ATakenNameGetsTheFirstFreeNumberAndGivesUpAfterNinetyNine) {
  // The plain name and number 1 are taken, so the search has to end at 2.
  std::set<std::string> taken{"C:\\s\\2026-12-07 09_05_03.jpg", "C:\\s\\2026-12-07 09_05_03(1).jpg"};
  auto exists = [&](const std::string& path) { return taken.count(path) > 0; };
  EXPECT_EQ(SnapshotFilePath("C:\\s", When(), 0, exists), "C:\\s\\2026-12-07 09_05_03(2).jpg");
  // The number goes after the time and before the kind: 09_05_03(1)_Alarm.
  EXPECT_EQ(RecordFilePath("C:\\r", 0, "h", 1, When(), 0, kRecordAlarm, false,
                           [](const std::string& p) { return p == "C:\\r\\01_h(1)\\2026-12-07\\09_05_03_Alarm.avi"; }),
            "C:\\r\\01_h(1)\\2026-12-07\\09_05_03(1)_Alarm.avi");
  // With every name taken the search ends in an empty path instead of running on.
  EXPECT_EQ(SnapshotFilePath("C:\\s", When(), 0, [](const std::string&) { return true; }), "");
}

TEST(RecordNames, FoldersWithoutADriveGoToTheWindowsDriveAndAreQuotedForTheExplorer) {
  EXPECT_EQ(FolderOnDrive("\\Snapshot", "E:\\Windows"), "E:\\Snapshot");
  EXPECT_EQ(FolderOnDrive("Snapshot", "E:\\Windows"), "E:\\Snapshot");
  EXPECT_EQ(FolderOnDrive("D:\\Snapshot", "E:\\Windows"), "D:\\Snapshot");
  // A network share has no drive letter either, but must stay as it is.
  EXPECT_EQ(FolderOnDrive("\\\\server\\share", "E:\\Windows"), "\\\\server\\share");
  EXPECT_EQ(ExplorerCommand("C:\\My Videos"), "Explorer.exe \"C:\\My Videos\"");
  // The quote inside the name is removed, so the whole folder stays one quoted argument.
  EXPECT_EQ(ExplorerCommand("C:\\a\" & calc"), "Explorer.exe \"C:\\a & calc\"");
}

TEST(MotionMask, ADraggedRectangleMarksTheCellsItTouchesOnTheCamerasGrid) {
  // The picture is drawn at 400 x 300 from (10, 20); the camera sends 640 x 480: a cell is 10 x 10
  // pixels on screen.
  const RECT picture{10, 20, 410, 320};
  MotionMask mask;
  // Less the picture's origin, x runs from 5 to 23 and y likewise; divided by 10 that is cells 0
  // to 2 both ways, 3 x 3 = 9.
  mask.Mark(RECT{15, 25, 34, 44}, picture, 640, 480);  // cells 0-2 across, 0-2 down
  EXPECT_EQ(mask.MarkedCells(), 9);
  EXPECT_TRUE(mask.Cell(0, 0));
  EXPECT_TRUE(mask.Cell(2, 2));
  EXPECT_FALSE(mask.Cell(3, 2));
  // Corners in either order; what lies outside the picture is cut off.
  mask.Clear();
  // From x = 395 - 10 = 385 and y = 305 - 20 = 285 to the picture's end: columns 38 and 39, rows
  // 28 and 29.
  mask.Mark(RECT{500, 400, 395, 305}, picture, 640, 480);
  EXPECT_EQ(mask.MarkedCells(), 4);
  EXPECT_TRUE(mask.Cell(39, 29));
  EXPECT_TRUE(mask.Cell(38, 28));
  // Row 29, column 39 is 29 x 40 + 39 = 1199. Byte 149 starts at cell 1192, so cells 1198 and 1199
  // are bits 6 and 7, counted from the lowest.
  EXPECT_EQ(mask.Bits()[149], 0xC0);  // cells 1198 and 1199: the mask's last two bits
  mask.Clear();
  // This rectangle ends before the picture begins at (10, 20); the next one lies on the picture,
  // but the camera's size is still 0 x 0.
  mask.Mark(RECT{0, 0, 5, 5}, picture, 640, 480);
  mask.Mark(RECT{15, 25, 30, 40}, picture, 0, 0);
  EXPECT_EQ(mask.MarkedCells(), 0);
}

TEST(PtzBands, TheEdgesOfThePictureTurnTheCamera) {
  const RECT wide{0, 0, 640, 480};    // bands of 32 pixels
  const RECT small{0, 0, 80, 40};     // bands of a quarter: 20 and 10
  struct Case {
    RECT picture;
    POINT at;
    const char* direction;
    // 0 goes with a null direction: no band, no special cursor.
    int cursor;
  } cases[] = {
      {wide, {5, 240}, "left", 135},   {wide, {31, 240}, "left", 135},  {wide, {32, 240}, nullptr, 0},
      {wide, {620, 240}, "right", 136}, {wide, {320, 10}, "up", 137},   {wide, {320, 470}, "down", 134},
      {small, {19, 20}, "left", 135},  {small, {40, 9}, "up", 137},    {small, {40, 20}, nullptr, 0},
      {wide, {700, 10}, nullptr, 0},
  };
  for (const Case& c : cases) {
    // The point (700, 10) is high enough for the top band but right of the picture, so being
    // outside has to win over the bands.
    const PtzBand band = PtzBandAt(c.picture, c.at);
    // EXPECT_STREQ takes two null pointers as equal, which the cases without a direction need.
    EXPECT_STREQ(band.direction, c.direction) << c.at.x << "," << c.at.y;
    EXPECT_EQ(band.cursor, c.cursor);
  }
}

}  // namespace
