/*
 * Draws a dark grey picture with a green bar up to 16 pixels wide and encodes it as JPEG.
 */
#include "TestJpeg.h"

#include "support/JpegCodec.h"

std::vector<uint8_t> MakeTestJpeg(int width, int height, int barPosition) {
  testing_support::RgbPicture picture;
  picture.width = width;
  picture.height = height;
  picture.rgb.assign(static_cast<size_t>(width) * height * 3, 40);
  // The start wraps at the width and the right edge cuts the bar: at width 320, position 630
  // starts at 310 and leaves 10 pixels.
  for (int y = 0; y < height; ++y)
    for (int x = barPosition % width; x < barPosition % width + 16 && x < width; ++x)
      picture.rgb[(static_cast<size_t>(y) * width + x) * 3 + 1] = 230;
  return testing_support::EncodeJpeg(picture);
}
