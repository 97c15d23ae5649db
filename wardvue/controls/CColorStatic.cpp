/*
 * Answers colour requests for the control's own text and for controls inside it with one black
 * brush, which the constructor makes and the destructor deletes.
 */
#include "CColorStatic.h"

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CColorStatic::CColorStatic() : m_brush(CreateSolidBrush(kBackground)) {}

CColorStatic::~CColorStatic() {
  if (m_brush) DeleteObject(m_brush);
}

HBRUSH CColorStatic::CtlColor(CDC* dc, UINT) {
  dc->SetTextColor(kOwnText);
  dc->SetBkColor(kBackground);
  return m_brush;
}

HBRUSH CColorStatic::OnCtlColor(CDC* dc, CWnd*, UINT) {
  dc->SetTextColor(kChildText);
  dc->SetBkMode(TRANSPARENT);
  return m_brush;
}
