#pragma once
// Where the cells of one page of the wall lie: 4, 9, 16, 36 and 64 cells as a square grid, 6 as
// one big cell with five small ones. Pixels between cells (and left over by the division, at
// the right and bottom) form the gap.
#include <windows.h>

#include <vector>

struct WallCell {
  int window;  // window number count × page + position; above 63 the cell shows no window
  RECT rect;   // right and bottom exclusive, in the wall's coordinates
};

std::vector<WallCell> LayoutWallCells(unsigned count, unsigned page, const RECT& wall);
