/*
 * Draws the button itself and follows the mouse by capturing it. The mouse handlers store a state
 * through SetDrawState, which asks for a repaint, and DrawItem turns that state into colours.
 */
#include "controls/ColorTextButton.h"

BEGIN_MESSAGE_MAP(CColorTextButton, CButton)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CColorTextButton::CColorTextButton() : m_disabledTextColor(::GetSysColor(COLOR_GRAYTEXT)) {}

void CColorTextButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  // DrawItem is called only for owner-drawn buttons. The type is a number within BS_TYPEMASK, not
  // a flag, so the whole field is cleared first.
  if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW) ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CColorTextButton::SetTextColor(COLORREF color) {
  m_textColor = color;
  // Colours may be set before the button is attached to a window.
  if (m_hWnd) Invalidate();
}

void CColorTextButton::SetFillColor(COLORREF color) {
  m_fillColor = color;
  if (m_hWnd) Invalidate();
}

void CColorTextButton::SetDrawState(int state) {
  m_state = state;
  Invalidate();
}

void CColorTextButton::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC* dc = CDC::FromHandle(item->hDC);
  const int saved = dc->SaveDC();
  // Only the window's enabled flag decides on the disabled look; a stored kDisabled counts as
  // normal.
  int state = m_state == kDisabled ? kNormal : m_state;
  if (!IsWindowEnabled()) state = kDisabled;
  if (m_text.IsEmpty()) GetWindowText(m_text);

  COLORREF frame = RGB(192, 192, 192);
  COLORREF text = m_textColor;
  if (state == kHover) {
    frame = RGB(255, 255, 255);
  } else if (state == kDisabled) {
    // A frame in the fill colour makes the outline vanish.
    frame = m_fillColor;
    text = m_disabledTextColor;
  }
  CRect rect(item->rcItem);
  CBrush fill;
  fill.CreateSolidBrush(m_fillColor);
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, frame);
  dc->SelectObject(&fill);
  dc->SelectObject(&pen);
  dc->RoundRect(&rect, CPoint(5, 5));

  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(text);
  CRect textRect = rect;
  dc->DrawText(m_text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  if (::GetFocus() == m_hWnd) {
    CRect focus(rect.left + 3, rect.top + 2, rect.right - 3, rect.bottom - 2);
    dc->DrawFocusRect(&focus);
  }
  // Takes the brush and pen out of the DC before their objects are destroyed at the end of the
  // method.
  dc->RestoreDC(saved);
}

void CColorTextButton::OnMouseMove(UINT flags, CPoint point) {
  if (m_tracking && ::GetCapture() == m_hWnd) {
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
      m_tracking = FALSE;
      ::ReleaseCapture();
      SetDrawState(kNormal);
    }
  } else if (!m_tracking) {
    // Capture keeps the moves coming once the pointer is outside, which is how the branch above
    // notices that it has left.
    m_tracking = TRUE;
    SetCapture();
    SetDrawState(kHover);
  }
  CButton::OnMouseMove(flags, point);
}

void CColorTextButton::OnLButtonDown(UINT flags, CPoint point) {
  SetDrawState(kPressed);
  CButton::OnLButtonDown(flags, point);
}

void CColorTextButton::OnLButtonUp(UINT flags, CPoint point) {
  SetDrawState(kHover);
  CButton::OnLButtonUp(flags, point);
}
