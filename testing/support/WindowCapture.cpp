/*
 * Copies pixels from a window or the screen into a Capture and judges colours in it. CaptureWindow
 * and CaptureScreen both go through CaptureFromDc, which blits into a 32-bit bitmap of its own.
 * MiddleColour averages part of such a copy, LooksLike compares the mean with a tolerance, and
 * WaitForColour repeats the two until they agree or time runs out.
 */
#include "support/WindowCapture.h"

#include <chrono>
#include <cstdlib>

#include "support/TempDir.h"

namespace testing_support {

// right and bottom are exclusive, and the rectangle must lie inside the capture, as At checks no
// bounds. Each channel is averaged by itself and rounded down; an empty rectangle gives 0, the
// same as black.
uint32_t Capture::MeanOf(int left, int top, int right, int bottom) const {
  uint64_t r = 0, g = 0, b = 0, n = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      uint32_t p = At(x, y);
      r += Red(p);
      g += Green(p);
      b += Blue(p);
      ++n;
    }
  }
  if (n == 0) return 0;
  return static_cast<uint32_t>(((r / n) << 16) | ((g / n) << 8) | (b / n));
}

namespace {

// Copies width x height pixels from (x, y) of a DC.
Capture CaptureFromDc(HDC dc, int x, int y, int width, int height) {
  Capture capture;
  // An empty area gives a capture of width 0 without pixels, which MiddleColour reports as too
  // small.
  if (width <= 0 || height <= 0) return capture;
  capture.width = width;
  capture.height = height;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = capture.width;
  info.bmiHeader.biHeight = -capture.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;

  HDC memoryDc = CreateCompatibleDC(dc);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memoryDc, bitmap);
  BitBlt(memoryDc, 0, 0, capture.width, capture.height, dc, x, y, SRCCOPY);
  // GDI may batch its drawing; the flush makes the blit complete before the bitmap's memory is
  // read directly.
  GdiFlush();
  const uint32_t* copied = static_cast<const uint32_t*>(bits);
  // Rows of 32-bit pixels have no padding, so the whole picture can be taken as one run.
  capture.pixels.assign(copied, copied + static_cast<size_t>(capture.width) * capture.height);
  // The top byte of a 32-bit BI_RGB pixel is undefined; clearing it makes pixels comparable as
  // 0x00RRGGBB.
  for (uint32_t& p : capture.pixels) p &= 0x00FFFFFF;
  // A bitmap cannot be deleted while it is selected into a DC, so the previous one goes back
  // first.
  SelectObject(memoryDc, previous);
  DeleteObject(bitmap);
  DeleteDC(memoryDc);
  return capture;
}

}  // namespace

Capture CaptureWindow(HWND window) {
  RECT client{};
  if (!GetClientRect(window, &client)) return Capture();
  HDC windowDc = GetDC(window);
  Capture capture = CaptureFromDc(windowDc, 0, 0, client.right - client.left, client.bottom - client.top);
  ReleaseDC(window, windowDc);
  return capture;
}

Capture CaptureScreen(const RECT& area) {
  // A copy reaching beyond the screen gives nothing at all under Wine.
  const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT shown{};
  if (!IntersectRect(&shown, &area, &screen)) return Capture();
  HDC screenDc = GetDC(nullptr);
  Capture capture = CaptureFromDc(screenDc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top);
  ReleaseDC(nullptr, screenDc);
  return capture;
}

uint32_t MiddleColour(HWND window) {
  const Capture capture = CaptureWindow(window);
  if (capture.width < 8 || capture.height < 8) return 0xFFFFFFFF;
  // For 640 x 480 this is x from 160 to 480 and y from 160 to 400.
  return capture.MeanOf(capture.width / 4, capture.height / 3, capture.width * 3 / 4, capture.height * 5 / 6);
}

bool LooksLike(uint32_t rgb, uint32_t expected) {
  // Refuses MiddleColour's mark for a small window, 0xFFFFFFFF, whose channels would otherwise
  // pass for white.
  if (rgb > 0xFFFFFF) return false;
  // A difference of 39 still matches, 40 does not.
  auto similar = [](int a, int b) { return std::abs(a - b) < 40; };
  return similar(Red(rgb), Red(expected)) && similar(Green(rgb), Green(expected)) &&
         similar(Blue(rgb), Blue(expected));
}

bool WaitForColour(HWND window, uint32_t expected, int milliseconds) {
  return WaitUntil([&] { return LooksLike(MiddleColour(window), expected); },
                   std::chrono::milliseconds(milliseconds));
}

}  // namespace testing_support
