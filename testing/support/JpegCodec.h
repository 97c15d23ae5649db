#pragma once
// Real JPEG pictures for tests and fakes, made and read with the suite's libjpeg.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

// Packed RGB, top row first.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  const uint8_t* Pixel(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// How a test JPEG is coded: quality, the luma sampling factors (the library's 4:2:0 by default)
// and grey scale (one component, from the green samples).
struct JpegOptions {
  int quality = 75;
  int lumaHorizontal = 2;
  int lumaVertical = 2;
  bool grey = false;
};

std::vector<uint8_t> EncodeJpeg(const RgbPicture& picture, int quality = 75);
std::vector<uint8_t> EncodeJpeg(const RgbPicture& picture, const JpegOptions& options);
// An empty picture when the data is no JPEG.
RgbPicture DecodeJpeg(const void* data, size_t size);

}  // namespace testing_support
