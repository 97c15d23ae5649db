/*
 * Paints known solid colours into a small window and checks that the capture returns the same mean
 * colours, once for the window's own paint callback and once for a fill through a DC taken from
 * the window handle.
 */
#include <gtest/gtest.h>

#include "support/TestWindow.h"
#include "support/WindowCapture.h"

using namespace testing_support;

namespace {

void PaintHalves(HDC dc) {
  RECT left{0, 0, 80, 60}, right{80, 0, 160, 60};
  HBRUSH red = CreateSolidBrush(RGB(220, 20, 20));
  HBRUSH blue = CreateSolidBrush(RGB(20, 20, 220));
  FillRect(dc, &left, red);
  FillRect(dc, &right, blue);
  DeleteObject(red);
  DeleteObject(blue);
}

}  // namespace

TEST(WindowCapture, ReadsWhatTheWindowPainted) {
  TestWindow window(160, 60, PaintHalves);
  ASSERT_NE(window.Handle(), nullptr) << "no display for windows";
  window.Redraw();

  Capture shot = CaptureWindow(window.Handle());
  ASSERT_EQ(shot.width, 160);
  ASSERT_EQ(shot.height, 60);
  // The mean comes back as 0xRRGGBB, so RGB(220, 20, 20) reads 0xDC1414. Both sampled areas stay
  // 10 pixels clear of the seam at x = 80.
  EXPECT_EQ(shot.MeanOf(10, 10, 70, 50), 0xDC1414u);
  EXPECT_EQ(shot.MeanOf(90, 10, 150, 50), 0x1414DCu);
}

TEST(WindowCapture, SeesDrawingFromAnotherThread) {
  TestWindow window(64, 64);
  ASSERT_NE(window.Handle(), nullptr);
  window.Redraw();
  // Device modules draw straight into the client's window from their own threads.
  HDC dc = GetDC(window.Handle());
  RECT all{0, 0, 64, 64};
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  FillRect(dc, &all, green);
  DeleteObject(green);
  ReleaseDC(window.Handle(), dc);
  // GDI batches drawing calls per thread, so the fill must be flushed before the capture reads the
  // window.
  GdiFlush();

  EXPECT_EQ(CaptureWindow(window.Handle()).MeanOf(0, 0, 64, 64), 0x00C800u);
}
