#include "Chromashift.h"

#include <cstddef>

namespace {

// One packed row: every Y to the Y row; with chroma, the U and V of each whole pixel pair too.
void SplitRow(const uint8_t* source, uint8_t* y, uint8_t* u, uint8_t* v, int32_t width, bool withChroma) {
  for (int32_t x = 0; x < width; ++x) y[x] = source[2 * x];
  if (!withChroma) return;
  for (int32_t k = 0; k < width / 2; ++k) {
    u[k] = source[4 * k + 1];
    v[k] = source[4 * k + 3];
  }
}

}  // namespace

extern "C" void yuv422To420(const uint8_t* source, uint8_t* yPlane, uint8_t* uPlane, uint8_t* vPlane, int32_t width,
                            int32_t height, int32_t yStride, int32_t chromaStride, int32_t sourceStride) {
  if (width <= 0 || height <= 0) return;
  for (int32_t row = 0; row < height; row += 2) {
    const ptrdiff_t pair = row / 2;
    const uint8_t* first = source + static_cast<ptrdiff_t>(row) * sourceStride;
    uint8_t* yRow = yPlane + static_cast<ptrdiff_t>(row) * yStride;
    SplitRow(first, yRow, uPlane + pair * chromaStride, vPlane + pair * chromaStride, width, row + 1 < height);
    if (row + 1 < height) SplitRow(first + sourceStride, yRow + yStride, nullptr, nullptr, width, false);
  }
}
