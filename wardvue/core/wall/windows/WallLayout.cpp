/*
 * Computes cell rectangles from the wall's size alone and keeps no state. Six cells have a fixed
 * pattern; other counts become a square grid numbered row by row. Rectangles are worked out from
 * 0,0 and then moved to the wall's corner.
 */
#include "wall/windows/WallLayout.h"

namespace {

// Rounds down and never gives less than 1, so GridCells can divide by it even for a count of 0.
unsigned IntegerSquareRoot(unsigned value) {
  unsigned root = 1;
  while ((root + 1) * (root + 1) <= value) ++root;
  return root;
}

RECT Offset(const RECT& wall, int left, int top, int right, int bottom) {
  return RECT{wall.left + left, wall.top + top, wall.left + right, wall.top + bottom};
}

// Edges of cell number i of k along a side: the first cell starts at 0 and ends one short of
// the cell size; the others start one pixel after their share (plus the shift) and end at it.
void CellEdges(int i, int cell, int shift, int& from, int& to) {
  // With cells of 480 and no shift, the first three run 0 to 479, 481 to 960 and 961 to 1440.
  from = i == 0 ? 0 : i * cell + shift + 1;
  to = i == 0 ? cell - 1 : i * cell + shift + cell;
}

std::vector<WallCell> GridCells(unsigned count, unsigned page, const RECT& wall) {
  const int k = static_cast<int>(IntegerSquareRoot(count));
  const int width = wall.right - wall.left;
  const int height = wall.bottom - wall.top;
  const int cw = width / k;
  const int ch = height / k;
  // The shift comes from the width but moves rows as well as columns; 1923 across 4 leaves 3, so
  // the second column starts at 482.
  const int shift = width % k == 3 ? 1 : 0;
  std::vector<WallCell> cells;
  for (int r = 0; r < k; ++r) {
    for (int c = 0; c < k; ++c) {
      int left, right, top, bottom;
      CellEdges(c, cw, shift, left, right);
      CellEdges(r, ch, shift, top, bottom);
      const int window = static_cast<int>(count * page) + r * k + c;
      cells.push_back(WallCell{window, Offset(wall, left, top, right, bottom)});
    }
  }
  return cells;
}

std::vector<WallCell> SixCells(unsigned page, const RECT& wall) {
  const int width = wall.right - wall.left;
  const int height = wall.bottom - wall.top;
  const int w = width / 3;
  const int h = height / 3;
  // For 1920 by 1080 this is 0: the big cell ends at 1279 and 719, and its neighbours start at
  // 1281 and 721.
  const int e = width % 3 == 2 ? 1 : 0;
  const int first = static_cast<int>(6 * page);
  return {
      {first + 0, Offset(wall, 0, 0, 2 * w + e - 1, 2 * h + e - 1)},
      {first + 1, Offset(wall, 2 * w + e + 1, 0, width, h - 1 + e)},
      {first + 2, Offset(wall, 2 * w + e + 1, h + e + 1, width, 2 * h + e - 1)},
      {first + 3, Offset(wall, 0, 2 * h + e + 1, w - 1 + e, height)},
      {first + 4, Offset(wall, w + e + 1, 2 * h + e + 1, 2 * w + e - 1, height)},
      {first + 5, Offset(wall, 2 * w + e + 1, 2 * h + e + 1, width, height)},
  };
}

}  // namespace

std::vector<WallCell> LayoutWallCells(unsigned count, unsigned page, const RECT& wall) {
  return count == 6 ? SixCells(page, wall) : GridCells(count, page, wall);
}
