// Full screen covers the whole display for a moment, so these tests run alone (see CMakeLists).
#include "DialogFixture.h"

using namespace reel_test;
using testing_support::PumpPending;

TEST_F(ReelnestDialog, DoubleClickOnAWindowFillsTheScreenAndAnotherGivesItsPlaceBack) {
  CRect before;
  dialog->Window(2).GetWindowRect(&before);
  CRect inDialog = before;
  dialog->ScreenToClient(&inDialog);
  dialog->ToggleFullScreen(inDialog.CenterPoint());
  PumpPending();
  ASSERT_TRUE(dialog->IsFullScreen());
  EXPECT_EQ(dialog->CurrentWindow(), 2);
  CRect full;
  dialog->Window(2).GetWindowRect(&full);
  EXPECT_EQ(full.Width(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(full.Height(), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_FALSE(dialog->Window(0).IsWindowVisible());
  EXPECT_FALSE(IsWindowVisible(Item(IDC_RECORD_LIST)));

  dialog->ToggleFullScreen(CPoint(10, 10));
  PumpPending();
  EXPECT_FALSE(dialog->IsFullScreen());
  CRect after;
  dialog->Window(2).GetWindowRect(&after);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(dialog->Window(0).IsWindowVisible());
  EXPECT_TRUE(IsWindowVisible(Item(IDC_RECORD_LIST)));

  // Outside the windows nothing changes, but the windows tested show their numbers.
  dialog->ToggleFullScreen(CPoint(2, 2));
  EXPECT_FALSE(dialog->IsFullScreen());
  EXPECT_EQ(testing_support::GetText(dialog->Window(3).GetSafeHwnd()), "3");
}

