#include "support/WindowCapture.h"

#include <chrono>
#include <cstdlib>

#include "support/TempDir.h"

namespace testing_support {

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

Capture CaptureWindow(HWND window) {
  Capture capture;
  RECT client{};
  if (!GetClientRect(window, &client)) return capture;
  capture.width = client.right - client.left;
  capture.height = client.bottom - client.top;
  if (capture.width <= 0 || capture.height <= 0) return capture;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = capture.width;
  info.bmiHeader.biHeight = -capture.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;

  HDC windowDc = GetDC(window);
  HDC memoryDc = CreateCompatibleDC(windowDc);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memoryDc, bitmap);
  BitBlt(memoryDc, 0, 0, capture.width, capture.height, windowDc, 0, 0, SRCCOPY);
  GdiFlush();
  const uint32_t* source = static_cast<const uint32_t*>(bits);
  capture.pixels.assign(source, source + static_cast<size_t>(capture.width) * capture.height);
  for (uint32_t& p : capture.pixels) p &= 0x00FFFFFF;
  SelectObject(memoryDc, previous);
  DeleteObject(bitmap);
  DeleteDC(memoryDc);
  ReleaseDC(window, windowDc);
  return capture;
}

uint32_t MiddleColour(HWND window) {
  const Capture capture = CaptureWindow(window);
  if (capture.width < 8 || capture.height < 8) return 0xFFFFFFFF;
  return capture.MeanOf(capture.width / 4, capture.height / 3, capture.width * 3 / 4, capture.height * 5 / 6);
}

bool LooksLike(uint32_t rgb, uint32_t expected) {
  if (rgb > 0xFFFFFF) return false;
  auto similar = [](int a, int b) { return std::abs(a - b) < 40; };
  return similar(Red(rgb), Red(expected)) && similar(Green(rgb), Green(expected)) &&
         similar(Blue(rgb), Blue(expected));
}

bool WaitForColour(HWND window, uint32_t expected, int milliseconds) {
  return WaitUntil([&] { return LooksLike(MiddleColour(window), expected); },
                   std::chrono::milliseconds(milliseconds));
}

}  // namespace testing_support
