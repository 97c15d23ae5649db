#pragma once
// The small top-level frame a floating bar sits in: a tool-window caption with the bar's
// title and a system menu; the bar fills its client area. Closing it hides the bar; a double
// click on its caption, or moving it onto the dock site's edge, docks the bar again.
#include "mfc/window/CWnd.h"

class CSizingControlBar;

class CFloatingBarFrame : public CWnd {
 public:
  BOOL Open(CSizingControlBar* bar, CPoint topLeft);

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnClose();
  void OnNcLButtonDblClk(UINT hitTest, CPoint point);
  LRESULT OnExitSizeMove(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  CSizingControlBar* m_bar = nullptr;
};
