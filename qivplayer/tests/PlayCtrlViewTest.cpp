// The control bar: what the wall sets (file label, progress, look, speed label, full-screen
// buttons) and where the controls stand.
#include <gtest/gtest.h>

#include <chrono>

#include "PictureColours.h"
#include "PlayerFixture.h"
#include "res/Resource.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"
#include "views/PlayCtrlView.h"

namespace {

using namespace qiv_test;
using namespace testing_support;

// Starts the player afresh for each test and works on the control bar of its main frame. The
// helpers address the bar's child controls by resource id, so a test sees the real windows rather
// than the bar's own record of them.
class QivControlBar : public QivPlayer {
 protected:
  void SetUp() override {
    QivPlayer::SetUp();
    // A fatal assertion in the base SetUp only leaves that function. Without this return the code
    // would go on with a frame that may still be null.
    if (HasFatalFailure()) return;
    bar = frame->GetPlayControls();
    ASSERT_NE(bar, nullptr);
  }
  HWND Control(int id) const { return ::GetDlgItem(bar->m_hWnd, id); }
  // GetWindowRect answers in screen coordinates. Mapping both corners from the desktop (null) to
  // the bar gives client coordinates, which can be compared with the layout's numbers.
  CRect Rect(int id) const {
    RECT rect;
    GetWindowRect(Control(id), &rect);
    MapWindowPoints(nullptr, bar->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    return CRect(rect);
  }
  // Tells the Play button's look from one pixel. The pending paint is forced out first, as the
  // capture could otherwise still show the look before the last change.
  uint32_t PlayFace() const {
    UpdateWindow(Control(IDC_CTRL_PLAY));
    return CaptureWindow(Control(IDC_CTRL_PLAY)).At(2, 2);
  }

  CPlayCtrlView* bar = nullptr;
};

// The label keeps what follows the second backslash from the end, so "D:\r\A1\M1.asf" would show
// "A1\M1.asf". An empty path clears the label, while a path with too few backslashes leaves it
// alone.
TEST_F(QivControlBar, FileLabelShowsFolderAndName) {
  struct Case {
    const char* path;
    const char* shown;
  };
  const Case cases[] = {
      {"D:\\r\\A1\\M20130731_102030.asf", "A1\\M20130731_102030.asf"},
      {"\\A1\\M1.asf", "A1\\M1.asf"},
      {"A1\\M1.asf", "before"},  // fewer than two "\": unchanged
      {"M1.asf", "before"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // The planted text tells a label left alone from one that was set or cleared.
    SetText(Control(IDC_CTRL_FILE), "before");
    bar->SetFileLabel(c.path);
    EXPECT_EQ(GetText(Control(IDC_CTRL_FILE)), c.shown) << c.path;
  }
}

// Positions run from 0 to 10000, and values beyond either end stop there: 12000 gives 10000 and -5
// gives 0.
TEST_F(QivControlBar, ProgressIsClampedToTheBar) {
  bar->SetProgress(12000);
  EXPECT_EQ(bar->m_progress.GetPos(), 10000);
  CRect slider;
  bar->m_progress.GetClientRect(&slider);
  // At the far end the thumb's 23 pixels finish at the slider's right edge, and its centre lies 11
  // pixels into them. At position 0 the centre is therefore at 11.
  EXPECT_EQ(bar->m_progress.ThumbCentre(), slider.Width() - 23 + 11);
  bar->SetProgress(-5);
  EXPECT_EQ(bar->m_progress.GetPos(), 0);
  EXPECT_EQ(bar->m_progress.ThumbCentre(), 11);
}

TEST_F(QivControlBar, SpeedLabelHidesTwoSecondsAfterTheLastSpeedClick) {
  using Clock = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  HWND rate = Control(IDC_CTRL_RATE);
  EXPECT_FALSE(IsWindowVisible(rate));
  // Each speed click: the wall shows the speed, the bar (re)starts its timer.
  bar->ShowRateText("0.9x");
  EXPECT_TRUE(IsWindowVisible(rate));
  EXPECT_EQ(GetText(rate), "0.9x");
  ClickButton(Control(IDC_CTRL_SLOWER));
  const auto first = Clock::now();
  WaitFor([&] { return Clock::now() - first >= milliseconds(1000); });
  // On a busy machine the wait may return so late that the label has rightly gone, so visibility
  // is checked only while clearly inside the two seconds.
  if (Clock::now() - first < milliseconds(1900)) {
    EXPECT_TRUE(IsWindowVisible(rate));
  }
  bar->ShowRateText("0.8x");
  // This click comes about a second after the first and must restart the countdown. If the first
  // one still ran, the label would vanish about a second from here and fail the 1950 ms check,
  // which leaves 50 ms for timer inaccuracy.
  ClickButton(Control(IDC_CTRL_SLOWER));
  const auto second = Clock::now();
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(rate); }));
  EXPECT_GE(Clock::now() - second, milliseconds(1950));
}

TEST_F(QivControlBar, StopAllLeavesThePlayLook) {
  EXPECT_EQ(PlayFace(), kNormalFace);
  bar->SetPlayButtonLook(CPlayCtrlView::kPauseLook);
  EXPECT_EQ(PlayFace(), kPauseLookFace);
  bar->SetPlayButtonLook(7);  // not a look: unchanged
  EXPECT_EQ(bar->GetPlayButtonLook(), CPlayCtrlView::kPauseLook);
  ClickButton(Control(IDC_CTRL_STOP_ALL));
  EXPECT_EQ(bar->GetPlayButtonLook(), CPlayCtrlView::kPlayLook);
  EXPECT_EQ(PlayFace(), kNormalFace);
}

TEST_F(QivControlBar, FullScreenHidesWhatTheBarLeavesOut) {
  const int hidden[] = {IDC_CTRL_PREVIOUS, IDC_CTRL_NEXT,     IDC_CTRL_LAYOUT4,
                        IDC_CTRL_LAYOUT9,  IDC_CTRL_LAYOUT16, IDC_CTRL_LAYOUT36,
                        IDC_CTRL_LAYOUT64, IDC_CTRL_PLAY_ALL, IDC_CTRL_STOP_ALL,
                        IDC_CTRL_SEPARATOR};
  const int kept[] = {IDC_CTRL_PLAY,   IDC_CTRL_STOP, IDC_CTRL_PROGRESS, IDC_CTRL_SLOWER,
                      IDC_CTRL_FASTER, IDC_CTRL_TIME, IDC_CTRL_FILE};
  // Hiding comes first, so that the second pass proves the controls come back.
  for (BOOL show : {FALSE, TRUE}) {
    bar->ShowControls(show);
    for (int id : hidden) EXPECT_EQ(IsWindowVisible(Control(id)), show) << id;
    for (int id : kept) EXPECT_TRUE(IsWindowVisible(Control(id))) << id;
  }
}

// The buttons in the lower row are measured from Play's top left corner, the others from the edges
// of the bar's client area. The client width is read after the resize, since the right-hand
// controls depend on it.
TEST_F(QivControlBar, ControlsStandWhereTheLayoutPutsThem) {
  bar->MoveWindow(0, 0, 760, 100);
  CRect client;
  bar->GetClientRect(&client);
  const CRect play = Rect(IDC_CTRL_PLAY);
  const int x = play.left, top = play.top;
  EXPECT_EQ(play.Size(), CSize(36, 36));
  struct Place {
    int id;
    CRect rect;
  };
  const Place places[] = {
      {IDC_CTRL_STOP, CRect(x + 46, top, x + 78, top + 32)},
      {IDC_CTRL_PREVIOUS, CRect(x + 83, top, x + 115, top + 32)},
      {IDC_CTRL_NEXT, CRect(x + 120, top, x + 152, top + 32)},
      {IDC_CTRL_SEPARATOR, CRect(x + 167, top, x + 168, top + 32)},
      {IDC_CTRL_PLAY_ALL, CRect(x + 183, top + 2, x + 225, top + 34)},
      {IDC_CTRL_STOP_ALL, CRect(x + 235, top + 2, x + 277, top + 34)},
      {IDC_CTRL_SLOWER, CRect(5, 5, 35, 16)},
      {IDC_CTRL_FASTER, CRect(client.right - 35, 5, client.right - 5, 16)},
      {IDC_CTRL_PROGRESS, CRect(40, 5, 40 + client.right - 75, 16)},
      {IDC_CTRL_TIME, CRect(10, 20, 130, 30)},
      {IDC_CTRL_FILE, CRect(150, 20, 450, 30)},
      {IDC_CTRL_RATE, CRect(client.right - 30, 20, client.right - 5, 30)},
  };
  for (const Place& place : places) EXPECT_EQ(Rect(place.id), place.rect) << place.id;
  // The layout buttons, side by side, end 4 pixels left of the right edge.
  const int width = Rect(IDC_CTRL_LAYOUT64).Width();
  const int order[] = {IDC_CTRL_LAYOUT64, IDC_CTRL_LAYOUT36, IDC_CTRL_LAYOUT16, IDC_CTRL_LAYOUT9,
                       IDC_CTRL_LAYOUT4};
  // Button k counts from the right: its left edge is k widths plus 4 pixels from the client's
  // right edge, so LAYOUT64 is the outermost.
  for (int k = 1; k <= 5; ++k) {
    const CRect rect = Rect(order[k - 1]);
    EXPECT_EQ(rect.left, client.Width() - k * width - 4) << k;
    EXPECT_EQ(rect.top, top) << k;
  }
  // The slider took the new width.
  EXPECT_EQ(bar->m_progress.ThumbCentre(), 11);
  // The slider is client.right - 75 wide, and its last thumb centre is 12 pixels short of that.
  // With a client width of 760 this is 685 - 12 = 673.
  bar->SetProgress(10000);
  EXPECT_EQ(bar->m_progress.ThumbCentre(), client.right - 75 - 12);
}

// The expected tips are Chinese, so this holds only while the player starts with the Chinese
// language file.
TEST_F(QivControlBar, TipsComeFromTheLanguageFile) {
  EXPECT_STREQ(bar->m_tips.GetText(&bar->m_play), "播放/暂停");
  EXPECT_STREQ(bar->m_tips.GetText(&bar->m_layout64), "64画面");
  EXPECT_STREQ(bar->m_tips.GetText(&bar->m_stopAll), "停止所有");
}

}  // namespace
