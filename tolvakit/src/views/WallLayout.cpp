#include "WallLayout.h"

namespace tolvakit {

namespace {

constexpr int kViewsPerPage[kWallModes] = {1, 4, 6, 8, 9, 16, 25, 36, 49, 64, 81, 100};

// A cell of a grid of n x n cells over area: columns [col, col + span) and rows likewise. Edges
// are computed from the area so the cells tile it without gaps.
RECT GridCell(const RECT& area, int n, int col, int row, int span, int border) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  RECT cell{area.left + width * col / n, area.top + height * row / n,
            area.left + width * (col + span) / n, area.top + height * (row + span) / n};
  InflateRect(&cell, -border, -border);
  if (cell.right < cell.left) cell.right = cell.left;
  if (cell.bottom < cell.top) cell.bottom = cell.top;
  return cell;
}

// One big view over span x span cells at the top left, the rest of an n x n grid's cells single:
// first the column right of the big view top to bottom, then the row beneath it left to right.
std::vector<RECT> BigAndSmall(const RECT& area, int n, int span, int border) {
  std::vector<RECT> cells{GridCell(area, n, 0, 0, span, border)};
  for (int row = 0; row < span; ++row)
    for (int col = span; col < n; ++col) cells.push_back(GridCell(area, n, col, row, 1, border));
  for (int row = span; row < n; ++row)
    for (int col = 0; col < n; ++col) cells.push_back(GridCell(area, n, col, row, 1, border));
  return cells;
}

}  // namespace

int ViewsPerPage(int mode) { return mode >= 0 && mode < kWallModes ? kViewsPerPage[mode] : 0; }

int ModeOfViewsPerPage(int views) {
  for (int mode = 0; mode < kWallModes; ++mode)
    if (kViewsPerPage[mode] == views) return mode;
  return -1;
}

std::vector<RECT> LayoutCells(int mode, const RECT& area, int border) {
  const int views = ViewsPerPage(mode);
  if (views == 6) return BigAndSmall(area, 3, 2, border);
  if (views == 8) return BigAndSmall(area, 4, 3, border);
  std::vector<RECT> cells;
  int n = 1;
  while (n * n < views) ++n;
  for (int row = 0; row < n && views; ++row)
    for (int col = 0; col < n; ++col) cells.push_back(GridCell(area, n, col, row, 1, border));
  return cells;
}

int FirstViewOfPage(int mode, int index) {
  const int views = ViewsPerPage(mode);
  if (views <= 0 || index < 0) return 0;
  return index / views * views;
}

}  // namespace tolvakit
