/*
 * Keeps one 32-bit picture in memory and paints each frame's state into it with GDI. The
 * constructor prepares the drawing context, bitmap and font, Draw repaints the whole picture, and
 * Present and Save read it. One lock covers drawing and reading, so neither reader meets a
 * half-drawn frame. Before the first completed Draw, Present paints nothing and Save returns
 * false.
 */
#include "StreamPicture.h"

#include <cstdio>

#include "picture/BitmapFile.h"

namespace replaycall {

StreamPicture::StreamPicture() {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;  // top row first, as the BMP writer takes it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  dc_ = CreateCompatibleDC(nullptr);
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
  if (dc_ && bitmap_) oldBitmap_ = SelectObject(dc_, bitmap_);
  font_ = CreateFontW(20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
}

StreamPicture::~StreamPicture() {
  // A bitmap should not be deleted while it is selected into a context, so the original one goes
  // back first.
  if (dc_ && oldBitmap_) SelectObject(dc_, oldBitmap_);
  if (bitmap_) DeleteObject(bitmap_);
  if (dc_) DeleteDC(dc_);
  if (font_) DeleteObject(font_);
}

void StreamPicture::Draw(const FrameState& state) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!dc_ || !bitmap_) return;
  // The background steps through colours with the frame count and a bar moves across, so any
  // two frames in a row differ in many pixels.
  const uint32_t n = state.count;
  RECT all{0, 0, kWidth, kHeight};
  // The remainders keep red and green within 40 to 159 and blue within 60 to 179, so the white
  // text stays readable. Frame 1 gives 63, 87, 131.
  HBRUSH background = CreateSolidBrush(RGB(40 + (n * 23) % 120, 40 + (n * 47) % 120, 60 + (n * 71) % 120));
  FillRect(dc_, &all, background);
  DeleteObject(background);
  // The bar moves 16 pixels a frame and is back at the left edge after 22 frames.
  const int barX = static_cast<int>((n * 16) % kWidth);
  RECT bar{barX, kHeight - 40, barX + 16, kHeight};
  FillRect(dc_, &bar, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

  wchar_t lines[4][64];
  swprintf(lines[0], 64, L"time %u.%03u s", state.timeMs / 1000, state.timeMs % 1000);
  swprintf(lines[1], 64, L"frame %u", n);
  swprintf(lines[2], 64, L"%ls", state.key ? L"key frame" : L"");
  swprintf(lines[3], 64, L"%u x %u", state.width, state.height);
  HGDIOBJ oldFont = font_ ? SelectObject(dc_, font_) : nullptr;
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, RGB(255, 255, 255));
  for (int i = 0; i < 4; ++i) TextOutW(dc_, 12, 12 + i * 26, lines[i], static_cast<int>(wcslen(lines[i])));
  if (oldFont) SelectObject(dc_, oldFont);
  // GDI may batch its drawing; the flush completes the pixels that Save reads directly through
  // bits_.
  GdiFlush();
  drawn_ = true;
}

void StreamPicture::Present(HWND window) {
  if (!IsWindow(window)) return;
  RECT client;
  if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return;
  HDC target = GetDC(window);
  if (!target) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (drawn_) {
      SetStretchBltMode(target, COLORONCOLOR);
      StretchBlt(target, 0, 0, client.right, client.bottom, dc_, 0, 0, kWidth, kHeight, SRCCOPY);
    }
  }
  ReleaseDC(window, target);
}

bool StreamPicture::Save(const std::string& path) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!drawn_ || !bits_) return false;
  return wvpicture::WriteBitmapFile(path, kWidth, kHeight, static_cast<const uint8_t*>(bits_));
}

}  // namespace replaycall
