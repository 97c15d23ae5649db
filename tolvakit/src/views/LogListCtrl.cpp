/*
 * Colours the rows of a log list by level during the control's custom draw. The level is read from
 * the low word of each item's lParam, so whoever inserts an item must put it there.
 */
#include "LogListCtrl.h"

#include <commctrl.h>

namespace tolvakit {

BEGIN_MESSAGE_MAP(CLogListCtrl, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CLogListCtrl::OnCustomDraw)
END_MESSAGE_MAP()

COLORREF CLogListCtrl::LevelColour(int level) {
  switch (level) {
    case 0:
      return RGB(0, 0, 255);
    case 2:
      return RGB(255, 0, 255);
    case 3:
      return RGB(255, 0, 0);
    default:
      return RGB(0, 0, 0);
  }
}

void CLogListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  switch (draw->nmcd.dwDrawStage) {
    // Without this reply the control would not send the per-item stage handled below.
    case CDDS_PREPAINT:
      *result = CDRF_NOTIFYITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT:
      draw->clrText = LevelColour(LOWORD(draw->nmcd.lItemlParam));
      *result = CDRF_DODEFAULT;
      return;
    default:
      *result = CDRF_DODEFAULT;
  }
}

}  // namespace tolvakit
