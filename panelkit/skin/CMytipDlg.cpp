/*
 * Routes paint, click, mouse and timer messages to a frameless skinned popup, whose timer hides it
 * once the cursor has left.
 */
#include "panelkit/skin/CMytipDlg.h"

#include "panelkit/PanelkitResources.h"
#include "panelkit/skin/SkinPainter.h"

// Its run-time class names CDialog as its base.
IMPLEMENT_DYNAMIC(CMytipDlg, CDialog)

BEGIN_MESSAGE_MAP(CMytipDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CMytipDlg::CMytipDlg(CWnd* parent) : CNewDialog(IDD_PANELKIT_TIP, parent) { m_bFrame = 0; }

// The rectangle grows by 20 pixels on each side before the test. Killing the timer ends the
// polling until ShowTip starts it again.
void CMytipDlg::OnTimer(UINT_PTR) {
  CRect area;
  GetWindowRect(&area);
  area.InflateRect(20, 20);
  POINT cursor{};
  GetCursorPos(&cursor);
  if (!area.PtInRect(cursor)) {
    ShowWindow(SW_HIDE);
    KillTimer(skin::kTipTimer);
  }
}
