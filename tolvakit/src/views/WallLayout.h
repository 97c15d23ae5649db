#pragma once
// How a wall of camera views is laid out: twelve modes by views per page, each a grid of equal
// cells, except the 6-view mode (one view over 2 x 2 cells of a 3 x 3 grid, five single cells)
// and the 8-view mode (one view over 3 x 3 cells of a 4 x 4 grid, seven single cells).
#include <windows.h>

#include <vector>

namespace tolvakit {

constexpr int kWallModes = 12;

// Views per page of a mode (1 to 100); 0 for a mode out of range.
int ViewsPerPage(int mode);
// The mode that shows this many views per page, or -1.
int ModeOfViewsPerPage(int views);
// The cells of one page, in view order, inside area; border pixels are left around each cell.
std::vector<RECT> LayoutCells(int mode, const RECT& area, int border);
// The first view of the page that holds view index.
int FirstViewOfPage(int mode, int index);

}  // namespace tolvakit
