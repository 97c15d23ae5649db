#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fakes {

// What the fake camera's pictures look like: a plain background with an optional vertical bar
// that moves one step to the right on each frame, so a viewer can see the picture change.
struct FrameStyle {
  int width = 640;
  int height = 480;
  uint32_t background = 0xFF0000;  // 0xRRGGBB
  uint32_t bar = 0xFFFFFF;
  int barWidth = 0;                // 0: no bar
  int steps = 8;                   // bar positions per cycle
  // Grain added to every pixel (0: flat colours). Flat pictures compress to a few kilobytes; a
  // grain of about 6 gives the 30 to 40 KB of a camera's 640x480 picture.
  int grain = 0;
};

// Pictures of one colour (0xRRGGBB) and nothing else, in the default size.
inline FrameStyle PlainStyle(uint32_t background) {
  FrameStyle style;
  style.background = background;
  return style;
}

// The JPEG frames of one cycle, encoded once with libjpeg and then only sent.
std::shared_ptr<const std::vector<std::string>> PaintFrames(const FrameStyle& style);

// One JPEG picture of a style (first bar position).
std::string PaintFrame(const FrameStyle& style, int step = 0);

}  // namespace fakes
