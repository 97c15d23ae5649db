/*
 * Both hit tests report nothing under the mouse, so no drag of a splitter bar can start.
 */
#include "frame/CSplitterWndEx.h"

BEGIN_MESSAGE_MAP(CSplitterWndEx, CSplitterWnd)
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CSplitterWndEx::CSplitterWndEx() {
  m_cxSplitterGap = 1;
  m_cySplitterGap = 1;
}

int CSplitterWndEx::HitTest(CPoint) const { return noHit; }

LRESULT CSplitterWndEx::OnNcHitTest(CPoint) { return HTNOWHERE; }
