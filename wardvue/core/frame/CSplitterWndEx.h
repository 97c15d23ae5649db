#pragma once
// The frame's splitters: panes one pixel apart, and no way to resize them with the mouse (the
// layout is fixed by the frame).
#include "mfc/docview/CSplitterWnd.h"

class CSplitterWndEx : public CSplitterWnd {
 public:
  CSplitterWndEx();

  int HitTest(CPoint point) const override;

 protected:
  LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()
};
