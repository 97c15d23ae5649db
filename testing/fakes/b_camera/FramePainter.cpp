/*
 * Paints the fake cameras' test pictures pixel by pixel and encodes each as JPEG. PaintFrame draws
 * one step of the bar's cycle, and PaintFrames collects a whole cycle in a shared, read-only list.
 * No state is kept between calls, so the same style and step paint the same pixels.
 */
#include "b_camera/FramePainter.h"

#include "support/JpegCodec.h"

namespace fakes {

std::string PaintFrame(const FrameStyle& style, int step) {
  testing_support::RgbPicture picture;
  picture.width = style.width;
  picture.height = style.height;
  std::vector<uint8_t>& rgb = picture.rgb;
  rgb.resize(static_cast<size_t>(style.width) * style.height * 3);
  const int steps = style.steps > 0 ? style.steps : 1;
  // 640 wide, an 80 wide bar and 8 steps move it 560 / 8 = 70 pixels a step, from 0 to 490.
  // Without a bar, -1 makes onBar false everywhere.
  const int barLeft = style.barWidth > 0 ? (style.width - style.barWidth) * (step % steps) / steps : -1;
  // Seeding from the step gives each picture of a cycle its own grain, yet a repeatable one.
  uint32_t seed = 0x9E3779B9u * static_cast<uint32_t>(step + 1);
  auto grain = [&]() {
    if (style.grain <= 0) return 0;
    seed = seed * 1664525u + 1013904223u;
    // A grain of 6 takes the top byte modulo 13, less 6: -6 to 6.
    return static_cast<int>((seed >> 24) % static_cast<uint32_t>(2 * style.grain + 1)) - style.grain;
  };
  auto channel = [](uint32_t colour, int shift, int offset) {
    const int value = static_cast<int>((colour >> shift) & 0xFF) + offset;
    return static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
  };
  for (int y = 0; y < style.height; ++y) {
    for (int x = 0; x < style.width; ++x) {
      const bool onBar = barLeft >= 0 && x >= barLeft && x < barLeft + style.barWidth;
      const uint32_t colour = onBar ? style.bar : style.background;
      const int offset = grain();
      unsigned char* p = &rgb[(static_cast<size_t>(y) * style.width + x) * 3];
      p[0] = channel(colour, 16, offset);
      p[1] = channel(colour, 8, offset);
      p[2] = channel(colour, 0, offset);
    }
  }
  const std::vector<uint8_t> jpeg = testing_support::EncodeJpeg(picture, 80);
  return std::string(jpeg.begin(), jpeg.end());
}

std::shared_ptr<const std::vector<std::string>> PaintFrames(const FrameStyle& style) {
  auto frames = std::make_shared<std::vector<std::string>>();
  // The list is never empty, so callers may take an index modulo its size.
  const int count = style.barWidth > 0 && style.steps > 0 ? style.steps : 1;
  for (int step = 0; step < count; ++step) frames->push_back(PaintFrame(style, step));
  return frames;
}

}  // namespace fakes
