/*
 * Turns planar 4:2:0 pictures into three-byte pixels by table lookup. The five tables are computed
 * at compile time, so a call multiplies nothing per sample and shares no mutable state with other
 * calls. The exported function picks the luma and chroma rows for each output row; the row routine
 * adds the table terms and clamps the sums.
 */
#include "Chromashift.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// BT.601 limited range in units of 1/8192, applied to samples scaled by 8 and kept as the high
// half of a 16-bit product: each term is floor(sample * 8 * factor / 65536), floored on its own
// before the terms are added. One 256-entry table per term gives exactly those values.
constexpr int32_t kLuma = 9576;
constexpr int32_t kVToRed = 13123;
constexpr int32_t kUToGreen = -3218;
constexpr int32_t kVToGreen = -6686;
constexpr int32_t kUToBlue = 16591;

constexpr int32_t FlooredTerm(int32_t sample, int32_t factor) {
  const int32_t product = sample * 8 * factor;
  // Integer division drops toward zero, so the magnitude of a negative product is rounded up
  // first: sample -1 with factor 13123 gives -104984, hence -2 where plain division would give -1.
  return product >= 0 ? product / 65536 : -((-product + 65535) / 65536);
}

using Table = std::array<int16_t, 256>;

constexpr Table LumaTable() {
  Table table{};
  for (int32_t value = 0; value < 256; ++value)
    table[value] = static_cast<int16_t>(FlooredTerm(value < 16 ? 0 : value - 16, kLuma));
  return table;
}

constexpr Table ChromaTable(int32_t factor) {
  Table table{};
  for (int32_t value = 0; value < 256; ++value) table[value] = static_cast<int16_t>(FlooredTerm(value - 128, factor));
  return table;
}

constexpr Table kLumaTerm = LumaTable();
constexpr Table kRedFromV = ChromaTable(kVToRed);
constexpr Table kGreenFromU = ChromaTable(kUToGreen);
constexpr Table kGreenFromV = ChromaTable(kVToGreen);
constexpr Table kBlueFromU = ChromaTable(kUToBlue);

// Sums do leave the byte range: Y 255 alone gives 279.
inline uint8_t Clamp(int32_t value) {
  return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

void ConvertRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int32_t width) {
  for (int32_t x = 0; x < width; ++x) {
    const int32_t k = x / 2;
    const int32_t luma = kLumaTerm[y[x]];
    out[0] = Clamp(luma + kBlueFromU[u[k]]);
    out[1] = Clamp(luma + kGreenFromU[u[k]] + kGreenFromV[v[k]]);
    out[2] = Clamp(luma + kRedFromV[v[k]]);
    out += 3;
  }
}

}  // namespace

extern "C" void yuv2rgb24(const uint8_t* yPlane, int32_t yStride, const uint8_t* uPlane, const uint8_t* vPlane,
                          int32_t chromaStride, uint8_t* output, int32_t width, int32_t height,
                          int32_t outputStride) {
  if (width <= 0 || height == 0) return;
  const bool flipped = height < 0;
  // Widened before negating, because the lowest int32_t has no positive counterpart.
  const int64_t rows = flipped ? -static_cast<int64_t>(height) : height;
  for (int64_t r = 0; r < rows; ++r) {
    const ptrdiff_t input = flipped ? rows - 1 - r : r;
    // Taken from the input row, so that a flipped picture keeps its colours: with five rows,
    // output row 0 reads luma row 4 and chroma row 2.
    const ptrdiff_t chroma = (input / 2) * chromaStride;
    ConvertRow(yPlane + input * yStride, uPlane + chroma, vPlane + chroma,
               output + static_cast<ptrdiff_t>(r) * outputStride, width);
  }
}
