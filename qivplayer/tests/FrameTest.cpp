// The main frame built through the template: four views on three splitters, its sizes on
// restore and maximise, the title view's buttons and dragging, and the application's commands.
#include <gtest/gtest.h>

#include "PictureColours.h"
#include "PlayerFixture.h"
#include "app/PlayerLang.h"
#include "app/QivPlayerDoc.h"
#include "mfc/docview/CSplitterWnd.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"
#include "views/PlayCtrlView.h"
#include "views/PlayListView.h"
#include "views/QivPlayerView.h"
#include "views/TitleView.h"

namespace {

using namespace qiv_test;
using namespace testing_support;

// Outer and inner pairs are rows, the middle pair columns. The member order matters, because the
// values are filled in by position both in IdealSizes and in the lists the tests expect.
struct Sizes {
  int outer0, outer1, middle0, middle1, inner0, inner1;
};

// Reads the sizes asked for, not the ones on screen. The two can differ: the right column asks for
// 235 and gets 234 in the restore test.
Sizes IdealSizes(const CMainFrame& frame) {
  return {frame.m_outerSplitter.GetRowIdeal(0),    frame.m_outerSplitter.GetRowIdeal(1),
          frame.m_middleSplitter.GetColumnIdeal(0), frame.m_middleSplitter.GetColumnIdeal(1),
          frame.m_innerSplitter.GetRowIdeal(0),    frame.m_innerSplitter.GetRowIdeal(1)};
}

// Compares field by field without stopping, so one failing run names every pane that is off.
void ExpectSizes(const Sizes& actual, const Sizes& expected) {
  EXPECT_EQ(actual.outer0, expected.outer0);
  EXPECT_EQ(actual.outer1, expected.outer1);
  EXPECT_EQ(actual.middle0, expected.middle0);
  EXPECT_EQ(actual.middle1, expected.middle1);
  EXPECT_EQ(actual.inner0, expected.inner0);
  EXPECT_EQ(actual.inner1, expected.inner1);
}

CRect ClientOf(const CWnd& window) {
  CRect rect;
  window.GetClientRect(&rect);
  return rect;
}

CRect RectIn(HWND window, HWND parent) {
  RECT rect;
  GetWindowRect(window, &rect);
  // A null source window means screen coordinates. The RECT is passed as two points, its top left
  // and bottom right corners, hence the count of 2.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return CRect(rect);
}

// Messages through the layer's loop (its PreTranslateMessage and accelerators).
void PumpThroughLayer() {
  MSG msg;
  // The peek leaves the message queued because AfxPumpMessage fetches it itself. An empty queue
  // ends the loop, so the pump never blocks, and WM_QUIT stays queued for whoever checks it.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
    AfxPumpMessage();
  }
}

// A key typed with Ctrl held.
void TypeWithControl(HWND window, UINT key) {
  BYTE keys[256];
  GetKeyboardState(keys);
  BYTE held[256];
  memcpy(held, keys, sizeof(held));
  // The high bit marks a key as down. Accelerators look at this thread's key state when the
  // message is translated, so the pump must run before the saved state is put back.
  held[VK_CONTROL] = 0x80;
  SetKeyboardState(held);
  PostKey(window, key);
  PumpThroughLayer();
  SetKeyboardState(keys);
}

TEST_F(QivPlayer, TheFrameIsACaptionlessCentredWindowOfFourViews) {
  EXPECT_EQ(frame->GetStyle() & WS_CAPTION, 0u);
  EXPECT_EQ(frame->GetMenu(), nullptr);
  EXPECT_EQ(GetText(frame->m_hWnd), "QivPlayer");
  CRect window;
  frame->GetWindowRect(&window);
  EXPECT_GE(window.Width(), 800);
  EXPECT_GE(window.Height(), 600);
  RECT work{};
  // The work area leaves out the taskbar, so the centre is measured against it and not the whole
  // screen. One pixel of slack covers halving odd sizes.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_NEAR(window.left + window.Width() / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR(window.top + window.Height() / 2, (work.top + work.bottom) / 2, 1);

  ASSERT_NE(frame->GetTitleView(), nullptr);
  ASSERT_NE(frame->GetWall(), nullptr);
  ASSERT_NE(frame->GetPlayList(), nullptr);
  ASSERT_NE(frame->GetPlayControls(), nullptr);
  EXPECT_EQ(frame->GetActiveView(), frame->GetWall());
  auto* document = dynamic_cast<CQivPlayerDoc*>(frame->GetActiveDocument());
  ASSERT_NE(document, nullptr);
  // The document must point at the same view objects the frame hands out.
  EXPECT_EQ(document->m_pPlayCtrlView, frame->GetPlayControls());
  EXPECT_EQ(document->m_pPlayListView, frame->GetPlayList());

  // The title row: black, with the title in its colour; the wall black.
  CTitleView* title = frame->GetTitleView();
  // Paints what is pending at once, so the capture does not read an undrawn row.
  title->UpdateWindow();
  const Capture row = CaptureWindow(title->m_hWnd);
  ASSERT_GE(row.width, 200);
  int titleTextPixels = 0;
  for (int y = 0; y < row.height; ++y) {
    for (int x = 43; x < 200; ++x) titleTextPixels += row.At(x, y) == kTitleText;
  }
  // A lower bound only, since the exact number of text pixels depends on the font's rendering.
  EXPECT_GT(titleTextPixels, 10);
  EXPECT_EQ(row.At(300, 20), 0u);
  frame->GetWall()->UpdateWindow();
  const Capture wall = CaptureWindow(frame->GetWall()->m_hWnd);
  // Black panes, each framed in grey.
  const CRect cell = frame->GetWall()->m_cells.at(0);
  EXPECT_EQ(wall.At(cell.CenterPoint().x, cell.top + 10), 0u);
  EXPECT_EQ(wall.At(cell.left + 1, cell.CenterPoint().y), 0x646464u);
}

TEST_F(QivPlayer, RestoreAndMaximiseSetTheSplittersAndZeroSizesChangeNothing) {
  frame->MoveWindow(10, 10, 1000, 700);
  const CRect client = ClientOf(*frame);
  const int cx = client.Width(), cy = client.Height();
  // A 1000 by 700 client would give 22, 678, 765, 235, 590 and 110. The inner rows are taken from
  // the full client height, without subtracting the title row's 22.
  ExpectSizes(IdealSizes(*frame), {22, cy - 22, cx - 235, 235, cy - 110, 110});
  int current = 0, minimum = 0;
  frame->m_middleSplitter.GetColumnInfo(1, current, minimum);
  EXPECT_EQ(current, 234);  // the last column takes the rest, after the 1-pixel gap
  EXPECT_EQ(frame->m_maximized, 0);
  EXPECT_EQ(frame->m_savedWidth, -1);

  // Sizes that say nothing, or arrive while the wall covers the screen, are left alone.
  const Sizes before = IdealSizes(*frame);
  // One message has zero width and the other zero height, so each is shown to be enough on its own
  // to leave the layout alone.
  frame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 500));
  frame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(900, 0));
  // 900 by 500 would be a usable size, so here only the flag can hold the layout back.
  frame->m_fullScreen = 1;
  frame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(900, 500));
  frame->m_fullScreen = 0;
  ExpectSizes(IdealSizes(*frame), before);

  frame->ShowWindow(SW_MAXIMIZE);
  ASSERT_TRUE(WaitFor([&] { return frame->m_maximized == 1; }));
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = GetSystemMetrics(SM_CXFULLSCREEN);
  // Maximised sizes come from the system's metrics, not the client area, and the bottom row grows
  // from 110 to 120. With a work area bottom of 1040 and a width of 1920 they are 22, 1018, 1685,
  // 235, 920 and 120.
  ExpectSizes(IdealSizes(*frame),
              {22, work.bottom - 22, width - 235, 235, work.bottom - 120, 120});
  const int savedWidth = frame->m_savedWidth, savedHeight = frame->m_savedHeight;
  EXPECT_GT(savedWidth, 0);
  EXPECT_GT(savedHeight, 0);

  // A second maximise without a restore saves nothing and lays nothing out again.
  frame->MoveWindow(0, 0, 900, 650);
  frame->SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(900, 650));
  EXPECT_EQ(frame->m_savedWidth, savedWidth);
  EXPECT_EQ(frame->m_savedHeight, savedHeight);
  EXPECT_EQ(frame->m_outerSplitter.GetRowIdeal(1), work.bottom - 22);

  frame->ShowWindow(SW_RESTORE);
  ASSERT_TRUE(WaitFor([&] { return frame->m_maximized == 0; }));
  // Restoring clears the saved width back to -1, the value it had before maximising, and the
  // bottom row returns to its smaller height.
  EXPECT_EQ(frame->m_savedWidth, -1);
  EXPECT_EQ(frame->m_innerSplitter.GetRowIdeal(1), 110);
}

TEST_F(QivPlayer, MaximiseButtonTogglesTheWindowWithItsLookAndTip) {
  CTitleView* title = frame->GetTitleView();
  HWND button = title->m_maximize.m_hWnd;
  struct Step {
    BOOL zoomed;
    uint32_t face;
    const char* tip;
  };
  // The steps depend on their order: the first click maximises the restored window, the second
  // restores it. The tip names what the next click will do, so the maximised window shows "还原"
  // (restore).
  for (const Step& step : {Step{TRUE, kPauseLookFace, "还原"}, Step{FALSE, kNormalFace, "最大化"}}) {
    ClickButton(button);
    ASSERT_TRUE(WaitFor([&] { return frame->IsZoomed() == step.zoomed; })) << step.tip;
    EXPECT_EQ(frame->m_maximized, step.zoomed ? 1 : 0);
    EXPECT_EQ(title->IsRestoreLook(), step.zoomed ? 1 : 0);
    EXPECT_STREQ(title->m_tips.GetText(&title->m_maximize), step.tip);
    UpdateWindow(button);
    EXPECT_EQ(CaptureWindow(button).At(2, 2), step.face) << step.tip;
  }
}

TEST_F(QivPlayer, TheCaptionButtonsStayAtTheRightEdge) {
  CTitleView* title = frame->GetTitleView();
  // The widths grow and then shrink, so the buttons must follow the edge both ways.
  for (int width : {900, 1200, 820}) {
    frame->MoveWindow(0, 0, width, 700);
    const CRect client = ClientOf(*title);
    const CRect spacer = RectIn(title->m_spacer.m_hWnd, title->m_hWnd);
    const CRect minimize = RectIn(title->m_minimize.m_hWnd, title->m_hWnd);
    const CRect maximize = RectIn(title->m_maximize.m_hWnd, title->m_hWnd);
    const CRect close = RectIn(title->m_close.m_hWnd, title->m_hWnd);
    // A rectangle's right edge is exclusive, so equal numbers mean the neighbours touch with no
    // gap or overlap. The spacer takes all the width left of the buttons.
    EXPECT_EQ(close.right, client.right) << width;
    EXPECT_EQ(maximize.right, close.left) << width;
    EXPECT_EQ(minimize.right, maximize.left) << width;
    EXPECT_EQ(spacer.right, minimize.left) << width;
    EXPECT_EQ(spacer.left, 0) << width;
    EXPECT_EQ(close.top, 0) << width;
  }
}

TEST_F(QivPlayer, PressingTheTitleHandsTheDragToTheSystemAndDoubleClickToggles) {
  CTitleView* title = frame->GetTitleView();
  title->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 10));
  MSG msg{};
  // Taking the message out of the queue also keeps it from being dispatched, which would start the
  // system's own move loop.
  ASSERT_TRUE(PeekMessageW(&msg, frame->m_hWnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
  POINT pressed{100, 10};
  // Non-client mouse messages carry screen coordinates, while the press was sent in the title's
  // client coordinates.
  ClientToScreen(title->m_hWnd, &pressed);
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(HTCAPTION));
  EXPECT_EQ(msg.lParam, MAKELPARAM(pressed.x, pressed.y));

  title->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 10));
  // Waits for both the window's state and the frame's own flag, so the second double click starts
  // from a finished maximise.
  EXPECT_TRUE(WaitFor([&] { return frame->IsZoomed() && frame->m_maximized == 1; }));
  title->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 10));
  EXPECT_TRUE(WaitFor([&] { return !frame->IsZoomed() && frame->m_maximized == 0; }));
}

TEST_F(QivPlayer, CloseButtonEndsTheProgram) {
  ClickButton(frame->GetTitleView()->m_close.m_hWnd);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  MSG msg{};
  // The quit message is only looked at and stays in the queue.
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(QivPlayer, NewAndOpenRebuildTheEmptyDocumentAndAboutShowsTheVersion) {
  CPlayCtrlView* controls = frame->GetPlayControls();
  CDocument* document = frame->GetActiveDocument();
  // The pause look serves as a marker: finding the play look afterwards shows that the command
  // updated the view. The same is done again before opening a file.
  controls->SetPlayButtonLook(CPlayCtrlView::kPauseLook);
  TypeWithControl(frame->GetWall()->m_hWnd, 'N');
  EXPECT_EQ(controls->GetPlayButtonLook(), CPlayCtrlView::kPlayLook);  // updated again
  // New empties and reuses the one document object instead of creating another.
  EXPECT_EQ(frame->GetActiveDocument(), document);

  const std::string file = currentFolder.File("any.qiv");
  ASSERT_TRUE(WriteFileBytes(file, "x"));
  // Set only around the command and cleared afterwards, so a later dialog in this process does not
  // pick the file up.
  SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", file.c_str());
  controls->SetPlayButtonLook(CPlayCtrlView::kPauseLook);
  TypeWithControl(frame->GetWall()->m_hWnd, 'O');
  SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", nullptr);
  EXPECT_EQ(controls->GetPlayButtonLook(), CPlayCtrlView::kPlayLook);
  EXPECT_EQ(app.m_pMainWnd, frame);

  std::string shown;
  // The send does not return until the dialog closes, so the second callback has to press OK. It
  // reads the text first, while the dialog's controls still exist.
  RunModal([&] { return static_cast<INT_PTR>(frame->SendMessage(WM_COMMAND, ID_APP_ABOUT)); },
           [&](HWND dialog) {
             shown = GetText(Item(dialog, 1000));
             ClickButton(Item(dialog, IDOK));
           });
  EXPECT_EQ(shown, "QivPlayer 1.0 版");
}

}  // namespace
