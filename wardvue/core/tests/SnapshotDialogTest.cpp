// The snapshot dialog on a folder of snapshots whose creation times are set: order, numbers,
// the preview, deleting one and deleting all.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RecordFolder.h"
#include "WallHost.h"
#include "app/AppGlobals.h"
#include "res/resource.h"
#include "settings/SystemSettings.h"
#include "support/JpegCodec.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"
#include "wall/snapshots/CSnapshotDialog.h"

namespace wall_test {
namespace {

using testing_support::ClickButton;
using testing_support::Item;
using testing_support::RunModal;
using testing_support::WaitFor;

// The row travels as the message's WPARAM and the column in iSubItem. The buffer starts zeroed, so
// a row that isn't there reads as empty text.
std::string RowText(HWND list, int row, int column) {
  char text[128] = {};
  LVITEMA item = {};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

int Rows(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

// The dialog finds its folder, its texts and its message box answers through globals and
// environment variables. SetUp points them at this test's folder, and TearDown clears the path and
// the variables again.
class SnapshotDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(records_.Made());
    g_language.SetPrefix('#');
    g_language.Load(records_.Folder().c_str(), "LangWard.ini", IDR_BUILTIN_LANGUAGE, 2);
    root_ = records_.Folder() + "\\data";
    CreateDirectoryA(root_.c_str(), nullptr);
    // Copies at most the field's size, always with a terminator.
    std::snprintf(g_settings.file_path, sizeof g_settings.file_path, "%s", root_.c_str());
    boxes_ = records_.Folder() + "\\boxes.log";
    // The text of message boxes is collected in this file, where the tests look for the question
    // or notice they expect.
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", boxes_.c_str());
  }
  void TearDown() override {
    g_settings.file_path[0] = '\0';
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
    // Set by single tests only; cleared here so that a "yes" can't answer a question in a later
    // test.
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
    testing_support::DropQuitMessage();
  }
  // "gate" must match the alias Run gives the dialog. The closing backslash is part of the folder
  // text the dialog shows, which one test compares whole.
  std::string Folder() const { return root_ + "\\Snap\\gate\\"; }
  // A snapshot made at 10:mm on December 10th.
  // With picture: a red 40 x 20 JPEG; else an empty file.
  void MakeSnapshot(int minute, bool picture = false) {
    // CreateDirectoryA makes one level at a time, hence two calls. From the second snapshot on
    // they fail because the folders exist, which does no harm; a folder really missing shows up in
    // the ASSERT on the file.
    CreateDirectoryA((root_ + "\\Snap").c_str(), nullptr);
    CreateDirectoryA(Folder().c_str(), nullptr);
    char name[64];
    std::snprintf(name, sizeof name, "M20261210_10%02d00.jpg", minute);
    const std::string path = Folder() + name;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    if (picture) {
      testing_support::RgbPicture red;
      red.width = 40;
      red.height = 20;
      for (int i = 0; i < red.width * red.height; ++i) red.rgb.insert(red.rgb.end(), {230, 20, 20});
      const std::vector<uint8_t> jpeg = testing_support::EncodeJpeg(red, 90);
      DWORD written = 0;
      WriteFile(file, jpeg.data(), static_cast<DWORD>(jpeg.size()), &written, nullptr);
    }
    // The third value is the day of the week, which the conversion ignores; the day of the month
    // is the fourth.
    SYSTEMTIME local = {2026, 12, 4, 10, 10, static_cast<WORD>(minute), 0, 0};
    FILETIME localTime, created;
    SystemTimeToFileTime(&local, &localTime);
    // File times are kept in UTC. Converting from local time makes the list show 10:mm whatever
    // time zone the machine uses.
    LocalFileTimeToFileTime(&localTime, &created);
    // Wine keeps no creation time of its own on this file system: it reports the last write.
    SetFileTime(file, &created, &created, &created);
    CloseHandle(file);
  }
  // Runs the dialog for "gate" while the script acts on it (the list loaded first).
  void Run(const std::function<void(HWND dialog, HWND list)>& script, int rows) {
    CSnapshotDialog dialog;
    dialog.m_alias = "gate";
    RunModal([&] { return dialog.DoModal(); },
             [&](HWND window) {
               HWND list = Item(window, IDC_SNAPSHOT_LIST);
               // The row count alone isn't enough: for an empty folder it is right from the start,
               // so the enabled button is what shows that loading is over.
               WaitFor([&] { return Rows(list) == rows && IsWindowEnabled(Item(window, IDC_SNAPSHOT_DELETE)); });
               script(window, list);
               // Ends the modal loop, so a script has to leave the dialog open. The scripts only
               // gather values; the tests check them once Run has returned.
               ClickButton(Item(window, IDC_SNAPSHOT_CLOSE));
             });
  }

  RecordFolder records_;
  std::string root_;
  std::string boxes_;
};

TEST_F(SnapshotDialogTest, TheNewestSnapshotComesFirstWithTheHighestNumber) {
  // Made out of time order, so the expected rows can only come from sorting by time, not from the
  // order of creation.
  for (int minute : {5, 0, 10}) MakeSnapshot(minute);
  std::vector<std::string> seen;
  Run(
      [&](HWND dialog, HWND list) {
        // Column 1 is the number and column 2 the time. The oldest snapshot has number 1, so with
        // three of them the top row shows 3.
        for (int row = 0; row < Rows(list); ++row) seen.push_back(RowText(list, row, 1) + " " + RowText(list, row, 2));
        char caption[128] = {};
        GetWindowTextA(dialog, caption, sizeof caption);
        seen.push_back(caption);
        seen.push_back(testing_support::GetText(Item(dialog, IDC_SNAPSHOT_FOLDER)));
      },
      3);
  // Stops here if rows are missing, as the checks below index into the vector.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], "3 12-10 10:10:00");
  EXPECT_EQ(seen[1], "2 12-10 10:05:00");
  EXPECT_EQ(seen[2], "1 12-10 10:00:00");
  EXPECT_EQ(seen[3], "gate-Snapshots");
  EXPECT_EQ(seen[4], Folder());
}

TEST_F(SnapshotDialogTest, DeletingTheSecondOfFiveLeavesFourNumberedAgainAtTheNextOpening) {
  for (int minute = 0; minute < 5; ++minute) MakeSnapshot(minute);
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "yes");
  Run(
      [&](HWND dialog, HWND list) {
        LVITEMA state = {};
        // stateMask names the bits to change and state gives their new values, so both bits are
        // switched on.
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        // Row 1 is the second from the top. With minutes 0 to 4 listed newest first, that is
        // minute 3, the file ending in 100300.
        SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
        ClickButton(Item(dialog, IDC_SNAPSHOT_DELETE));
        // Deletion has to finish before the script returns, because Run closes the dialog right
        // after it.
        WaitFor([&] { return Rows(list) == 4 && IsWindowEnabled(Item(dialog, IDC_SNAPSHOT_DELETE)); });
      },
      5);
  EXPECT_EQ(GetFileAttributesA((Folder() + "M20261210_100300.jpg").c_str()), INVALID_FILE_ATTRIBUTES)
      << "the second newest went";
  EXPECT_NE(GetFileAttributesA((Folder() + "M20261210_100400.jpg").c_str()), INVALID_FILE_ATTRIBUTES);
  std::vector<std::string> numbers;
  // A second dialog reads the folder afresh: the four files left are numbered 4 to 1 with no gap
  // where the deleted one was.
  Run(
      [&](HWND, HWND list) {
        for (int row = 0; row < Rows(list); ++row) numbers.push_back(RowText(list, row, 1));
      },
      4);
  EXPECT_EQ(numbers, (std::vector<std::string>{"4", "3", "2", "1"}));
  EXPECT_NE(ReadText(boxes_).find("12-10 10:03:00"), std::string::npos) << "the question names the snapshot's time";
}

// Red over the whole preview area, corners too: the 40 x 20 picture is stretched over it.
bool PreviewIsRed(HWND preview) {
  // The picture is painted 230, 20, 20; the limits of 170 and 70 leave room for JPEG and
  // stretching losses. Points near two opposite corners would catch a picture drawn at its own
  // size in a larger preview.
  const testing_support::Capture shown = testing_support::CaptureWindow(preview);
  if (shown.width < 20 || shown.height < 20) return false;
  for (const POINT at : {POINT{4, 4}, POINT{shown.width - 5, shown.height - 5}, POINT{shown.width / 2, shown.height / 2}}) {
    const uint32_t rgb = shown.At(at.x, at.y);
    if (testing_support::Red(rgb) < 170 || testing_support::Green(rgb) > 70 || testing_support::Blue(rgb) > 70) return false;
  }
  return true;
}

TEST_F(SnapshotDialogTest, AClickedSnapshotFillsThePreviewAndADeletedOneLeavesIt) {
  MakeSnapshot(0);
  // The later minute puts the picture in row 0. The empty file of minute 0 is the one that must
  // remain after the delete.
  MakeSnapshot(5, true);
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "yes");
  // Each flag starts at the opposite of what is expected, so a script that never ran makes the
  // test fail.
  bool shownAfterClick = false, shownBeforeClick = true, shownAfterDelete = true, keptOther = false;
  Run(
      [&](HWND dialog, HWND list) {
        HWND preview = Item(dialog, IDC_SNAPSHOT_PREVIEW);
        shownBeforeClick = PreviewIsRed(preview);
        LVITEMA state = {};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        // Selecting a row by message sends no NM_CLICK, so the notification a real mouse click
        // would cause is sent to the dialog by hand.
        NMHDR click = {list, IDC_SNAPSHOT_LIST, static_cast<UINT>(NM_CLICK)};
        SendMessageA(dialog, WM_NOTIFY, IDC_SNAPSHOT_LIST, reinterpret_cast<LPARAM>(&click));
        shownAfterClick = WaitFor([&] { return PreviewIsRed(preview); }, 10000);

        ClickButton(Item(dialog, IDC_SNAPSHOT_DELETE));
        WaitFor([&] { return Rows(list) == 1 && IsWindowEnabled(Item(dialog, IDC_SNAPSHOT_DELETE)); });
        // Waits for the patch to turn black, a mean of 0. A capture taken before the repaint could
        // still show the deleted picture.
        WaitFor([&] { return testing_support::CaptureWindow(preview).MeanOf(2, 2, 20, 20) == 0; }, 10000);
        shownAfterDelete = PreviewIsRed(preview);
        keptOther = RowText(list, 0, 2) == "12-10 10:00:00";
      },
      2);
  EXPECT_FALSE(shownBeforeClick) << "nothing is chosen at first";
  EXPECT_TRUE(shownAfterClick);
  EXPECT_FALSE(shownAfterDelete) << "a deleted snapshot is not left on show";
  EXPECT_TRUE(keptOther);
}

TEST_F(SnapshotDialogTest, DeletingAllOfAnEmptyListSaysSoAndLeavesTheButtonsUsable) {
  bool usable = false;
  Run(
      [&](HWND dialog, HWND) {
        ClickButton(Item(dialog, IDC_SNAPSHOT_DELETE_ALL));
        WaitFor([&] { return ReadText(boxes_).find("There is no snapshot.") != std::string::npos; }, 10000);
        // Read while the dialog is still open and after the notice was logged, so it shows the
        // buttons as the notice leaves them.
        usable = IsWindowEnabled(Item(dialog, IDC_SNAPSHOT_DELETE_ALL)) && IsWindowEnabled(Item(dialog, IDC_SNAPSHOT_DELETE));
      },
      0);
  EXPECT_NE(ReadText(boxes_).find("There is no snapshot."), std::string::npos);
  EXPECT_TRUE(usable);
}

}  // namespace
}  // namespace wall_test
