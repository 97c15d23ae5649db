/*
 * Colours a static control and its children: both colour handlers set up the device context and
 * return the same member brush, which lives as long as the control.
 */
#include "controls/ColorStatic.h"

// The reflected message asks for this control's own colours, the plain one for a child's.
BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CColorStatic::CColorStatic() { m_background.CreateSolidBrush(RGB(0, 0, 0)); }

CColorStatic::~CColorStatic() { m_background.DeleteObject(); }

HBRUSH CColorStatic::CtlColor(CDC* dc, UINT) {
  dc->SetTextColor(RGB(0, 255, 0));
  dc->SetBkColor(RGB(0, 0, 0));
  return static_cast<HBRUSH>(m_background.GetSafeHandle());
}

HBRUSH CColorStatic::OnCtlColor(CDC* dc, CWnd*, UINT) {
  dc->SetTextColor(RGB(255, 0, 0));
  dc->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(m_background.GetSafeHandle());
}
