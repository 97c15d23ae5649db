#pragma once
// Sends the device list pane the notice its grid sends for a click, double click, right click
// or the start of a drag on a cell.
#include <windows.h>

#include "devices/list/CDeviceListPane.h"

inline LRESULT NotifyFromGrid(CDeviceListPane& pane, UINT code, int row, int col) {
  NM_GRIDVIEW notice = {};
  notice.hdr.hwndFrom = pane.Grid().m_hWnd;
  notice.hdr.idFrom = CDeviceListPane::kGridId;
  notice.hdr.code = code;
  notice.iRow = row;
  notice.iColumn = col;
  return SendMessageW(pane.m_hWnd, WM_NOTIFY, CDeviceListPane::kGridId, reinterpret_cast<LPARAM>(&notice));
}
