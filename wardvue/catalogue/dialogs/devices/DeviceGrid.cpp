/*
 * Builds the device grid in one pass: size and fixed cells first, then the header, then one row
 * per record in the vector's order. Row i + 1 belongs to devices[i], and CScheduleDialog relies on
 * that when it ticks rows.
 */
#include "dialogs/devices/DeviceGrid.h"

#include <cstdint>

#include "CatalogueText.h"
#include "helpers/ClientHelpers.h"
#include "mfc/core/CStringArray.h"
#include "panelkit/records/StDevInfo.h"

namespace catalogue {

namespace {

constexpr int kColumns = 8;
constexpr int kAccountColumn = 6;
// The password column never shows the password, nor its length.
constexpr const char* kPasswordMask = "******";

}  // namespace

void FillDeviceGrid(CGridCtrl& grid, const std::vector<_stDEVINFO*>& devices, bool whiteColumns) {
  static const int widths[kColumns] = {32, 22, 75, 100, 100, 46, 85, 85};
  CStringArray headings;
  SplitString(Text("#0154"), &headings, ',');
  grid.SetEditable(FALSE);
  grid.SetColumnCount(kColumns);
  // With 3 devices this makes 5 rows: the header at 0, the devices at 1 to 3 and the empty one at
  // 4.
  grid.SetRowCount(static_cast<int>(devices.size()) + 2);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  grid.SetRowHeight(0, 19);
  for (int col = 0; col < kColumns; ++col) {
    grid.SetColumnWidth(col, widths[col]);
    // A caption text with fewer than eight parts leaves the remaining headings blank instead of
    // indexing past the array.
    grid.SetItemText(0, col, col < headings.GetSize() ? headings[col] : CString());
  }
  for (size_t i = 0; i < devices.size(); ++i) {
    const _stDEVINFO& device = *devices[i];
    const int row = static_cast<int>(i) + 1;
    CString number, port;
    number.Format("%d", row);
    port.Format("%u", static_cast<unsigned>(device.port));
    // The order here must match widths and the column constants, because callers read the alias
    // back from kDeviceGridNameColumn.
    const char* texts[kColumns] = {number, "", device.alias, device.alias, device.address, port,
                                   device.account, device.password[0] ? kPasswordMask : ""};
    for (int col = 0; col < kColumns; ++col) grid.SetItemText(row, col, texts[col]);
    grid.SetCellType(row, kDeviceGridCheckColumn, GVCT_CHECK);
    if (whiteColumns) {
      grid.SetItemBkColor(row, kDeviceGridNameColumn, RGB(255, 255, 255));
      grid.SetItemBkColor(row, kAccountColumn, RGB(255, 255, 255));
    }
  }
}

}  // namespace catalogue
