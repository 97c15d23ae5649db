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

std::vector<uint8_t> EncodeJpeg(const RgbPicture& picture, int quality = 75);
// An empty picture when the data is no JPEG.
RgbPicture DecodeJpeg(const void* data, size_t size);

}  // namespace testing_support
