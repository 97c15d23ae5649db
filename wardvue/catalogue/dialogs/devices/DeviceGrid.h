#pragma once
// The grid of the listed devices that the schedule manager and the device groups show: a fixed
// header of the first eight captions of "#0154", one row per device (number, check box, name
// twice, address, port, account, a fixed mask for a password) and an empty last row.
#include <vector>

#include "gridctrl/CGridCtrl.h"

struct _stDEVINFO;

namespace catalogue {

constexpr int kDeviceGridCheckColumn = 1;
constexpr int kDeviceGridNameColumn = 3;

// whiteColumns: the name and account columns drawn on white (the groups dialog's look).
void FillDeviceGrid(CGridCtrl& grid, const std::vector<_stDEVINFO*>& devices, bool whiteColumns);

}  // namespace catalogue
