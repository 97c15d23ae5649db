#pragma once
// The motion-detection areas of a camera: a 40 x 30 grid over its picture, one bit per cell
// (1200 bits), cell (x, y) at bit y * 40 + x.
#include <windows.h>

#include <array>
#include <cstdint>

namespace tolvakit {

class MotionMask {
 public:
  static constexpr int kColumns = 40;
  static constexpr int kRows = 30;
  static constexpr int kBytes = kColumns * kRows / 8;

  // Marks every cell that a rectangle dragged over the drawn picture touches: the rectangle
  // (from the pixel pressed to the pixel released, both included, in either order; in the
  // same coordinates as picture) is scaled to the camera's picture of
  // videoWidth x videoHeight. Nothing is marked outside the picture or for an empty picture.
  void Mark(const RECT& dragged, const RECT& picture, int videoWidth, int videoHeight);
  void Clear() { bits_.fill(0); }
  bool Cell(int x, int y) const;
  int MarkedCells() const;
  const std::array<uint8_t, kBytes>& Bits() const { return bits_; }

 private:
  std::array<uint8_t, kBytes> bits_{};
};

}  // namespace tolvakit
