#pragma once
// The frame's splitters: hair-thin (1 pixel) gaps between the panes.
#include "mfc/MfcWindows.h"

class CSplitterWndEx : public CSplitterWnd {
  DECLARE_DYNCREATE(CSplitterWndEx)

 public:
  CSplitterWndEx();
  // The size a row or column asks for (what the frame set), beside the size it got.
  int GetRowIdeal(int row) const;
  int GetColumnIdeal(int column) const;
};
