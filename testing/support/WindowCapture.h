#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

namespace testing_support {

// A copy of a window's client area as 0x00RRGGBB pixels, top row first.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Mean colour of a rectangle, so checks are not thrown by edges or scaling.
  uint32_t MeanOf(int left, int top, int right, int bottom) const;
};

// Reads what is on the window's surface now (BitBlt from its DC), the way a user would see
// it, including what other threads drew straight into the window.
Capture CaptureWindow(HWND window);

// Reads what the screen shows in a rectangle (screen coordinates; the part outside the screen
// is left out), whichever process drew it and whatever lies on top: what the operator sees.
Capture CaptureScreen(const RECT& area);

// The window's middle, away from any on-screen text; 0xFFFFFFFF for a window too small to read.
uint32_t MiddleColour(HWND window);
// Each channel within 40 of the expected colour's.
bool LooksLike(uint32_t rgb, uint32_t expected);
bool WaitForColour(HWND window, uint32_t expected, int milliseconds = 20000);

inline int Red(uint32_t rgb) { return (rgb >> 16) & 0xFF; }
inline int Green(uint32_t rgb) { return (rgb >> 8) & 0xFF; }
inline int Blue(uint32_t rgb) { return rgb & 0xFF; }

}  // namespace testing_support
