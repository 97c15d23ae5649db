#pragma once
// The wall's arithmetic: the grid of cells, the speed steps and the time label.
#include <vector>

#include "mfc/MfcWindows.h"

namespace wall {

// 2 for 4 panes, 3 for 9, 4 for 16, 5 for 25, 6 for 36, 8 for 64, else 1.
int Columns(int count);
// The cells of count panes in cell order: a square grid for the table's counts, else count
// full-width rows sharing the height.
std::vector<CRect> Cells(const CRect& client, int count);

// One step down or up: 0.1 ... 0.9, 1.0, 2.0 ... 10.0.
double Slower(double speed);
double Faster(double speed);

// "hh:mm:ss/hh:mm:ss" of whole seconds.
CString TimeLabel(int position, int length);

// folder\stamp.bmp, or folder\stamp_1.bmp, _2, ... when that name is taken; empty when the
// path would be longer than MAX_PATH.
CString SnapshotPath(const char* folder, const char* stamp);

}  // namespace wall
