// Full screen covers the whole display for a moment, so these tests run alone (see CMakeLists).
#include "DialogFixture.h"

using namespace reel_test;
using testing_support::PumpPending;

namespace {
// Where the dialog and its windows stand, in dialog client coordinates, for a failure message.
std::string Geometry(CReelnestDlg& dialog) {
  std::string text;
  CRect rect;
  dialog.GetWindowRect(&rect);
  text += "dialog " + std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
          std::to_string(rect.Width()) + "x" + std::to_string(rect.Height());
  for (int i = 0; i < CReelnestDlg::kWindows; ++i) {
    dialog.Window(i).GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    text += "; window " + std::to_string(i) + (dialog.Window(i).IsWindowVisible() ? "" : " (hidden)") + " " +
            std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.Width()) + "x" +
            std::to_string(rect.Height());
  }
  return text;
}

// Double-clicks window 2 into full screen and (10,10) back, and checks both places.
void ExpectFullScreenAndBack(CReelnestDlg& dialog, HWND recordList) {
  CRect before;
  dialog.Window(2).GetWindowRect(&before);
  CRect inDialog = before;
  dialog.ScreenToClient(&inDialog);
  dialog.ToggleFullScreen(inDialog.CenterPoint());
  PumpPending();
  ASSERT_TRUE(dialog.IsFullScreen());
  EXPECT_EQ(dialog.CurrentWindow(), 2);
  CRect full;
  dialog.Window(2).GetWindowRect(&full);
  EXPECT_EQ(full.Width(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(full.Height(), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_FALSE(dialog.Window(0).IsWindowVisible());
  EXPECT_FALSE(IsWindowVisible(recordList));

  const std::string inFullScreen = Geometry(dialog);
  dialog.ToggleFullScreen(CPoint(10, 10));
  PumpPending();
  EXPECT_FALSE(dialog.IsFullScreen()) << "in full screen: " << inFullScreen << "\nafter: " << Geometry(dialog);
  EXPECT_EQ(dialog.CurrentWindow(), 2);
  CRect after;
  dialog.Window(2).GetWindowRect(&after);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(dialog.Window(0).IsWindowVisible());
  EXPECT_TRUE(IsWindowVisible(recordList));
}
}  // namespace

TEST_F(ReelnestDialog, DoubleClickOnAWindowFillsTheScreenAndAnotherGivesItsPlaceBack) {
  ExpectFullScreenAndBack(*dialog, Item(IDC_RECORD_LIST));

  // Outside the windows nothing changes, but the windows tested show their numbers.
  dialog->ToggleFullScreen(CPoint(2, 2));
  EXPECT_FALSE(dialog->IsFullScreen());
  EXPECT_EQ(testing_support::GetText(dialog->Window(3).GetSafeHwnd()), "3");
}

// On a screen narrower than the dialog the full-screen window is narrower than the dialog it
// left, and it must still give its place back.
TEST_F(ReelnestDialog, ADialogWiderThanTheScreenLeavesFullScreenToo) {
  CRect rect;
  dialog->GetWindowRect(&rect);
  dialog->SetWindowPos(nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN) + 200, rect.Height(), SWP_NOZORDER);
  PumpPending();
  ExpectFullScreenAndBack(*dialog, Item(IDC_RECORD_LIST));
}
