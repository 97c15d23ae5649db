/*
 * Turns rectangles dragged on the drawn picture into bits of a coarse grid and reads them back.
 * Mark ORs its cells into bits_, so successive drags add up until Clear empties the grid; Cell and
 * MarkedCells read the same bits.
 */
#include "MotionMask.h"

#include <algorithm>

namespace tolvakit {

void MotionMask::Mark(const RECT& dragged, const RECT& picture, int videoWidth, int videoHeight) {
  const int pictureWidth = picture.right - picture.left;
  const int pictureHeight = picture.bottom - picture.top;
  if (pictureWidth <= 0 || pictureHeight <= 0 || videoWidth <= 0 || videoHeight <= 0) return;
  RECT area{std::min(dragged.left, dragged.right), std::min(dragged.top, dragged.bottom),
            std::max(dragged.left, dragged.right) + 1, std::max(dragged.top, dragged.bottom) + 1};
  RECT inside;
  if (!IntersectRect(&inside, &area, &picture)) return;
  // Window pixels -> camera pixels -> cells.
  auto videoX = [&](int x) { return static_cast<long long>(x - picture.left) * videoWidth / pictureWidth; };
  auto videoY = [&](int y) { return static_cast<long long>(y - picture.top) * videoHeight / pictureHeight; };
  const int firstColumn = static_cast<int>(videoX(inside.left) * kColumns / videoWidth);
  // The right edge is exclusive, hence the step back to the last pixel inside: with a 400-pixel
  // picture and an 800-pixel video, offset 399 gives video x 798 and column 798 * 40 / 800 = 39.
  const int lastColumn = static_cast<int>(videoX(inside.right - 1) * kColumns / videoWidth);
  const int firstRow = static_cast<int>(videoY(inside.top) * kRows / videoHeight);
  const int lastRow = static_cast<int>(videoY(inside.bottom - 1) * kRows / videoHeight);
  for (int y = firstRow; y <= std::min(lastRow, kRows - 1); ++y)
    for (int x = firstColumn; x <= std::min(lastColumn, kColumns - 1); ++x) {
      const int bit = y * kColumns + x;
      bits_[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
    }
}

bool MotionMask::Cell(int x, int y) const {
  if (x < 0 || x >= kColumns || y < 0 || y >= kRows) return false;
  const int bit = y * kColumns + x;
  return (bits_[bit / 8] >> (bit % 8)) & 1;
}

int MotionMask::MarkedCells() const {
  int count = 0;
  // Clearing the lowest set bit takes one round per marked cell: 1100 becomes 1000, then 0, count
  // 2.
  for (uint8_t byte : bits_)
    for (; byte; byte &= byte - 1) ++count;
  return count;
}

}  // namespace tolvakit
