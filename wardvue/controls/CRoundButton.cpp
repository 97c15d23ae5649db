/*
 * Paints the hovered or pressed button as a filled box with a black edge and leaves the rest state
 * to CDrawButton.
 */
#include "CRoundButton.h"

int CRoundButton::SetRounded(BOOL rounded, BOOL repaint) {
  m_rounded = rounded;
  Repaint(repaint);
  return kOk;
}

int CRoundButton::SetRoundIcon(int iconId, int colorIndex, int shift) {
  const int error = SetIcons(iconId, 0);
  if (error != kOk) return error;
  // Reached only when the icon was accepted, so a failure leaves the shape unchanged.
  m_rounded = TRUE;
  return ShiftStateColor(colorIndex, shift, TRUE);
}

void CRoundButton::PaintBackground(CDC* dc, CRect* rect) {
  if (!m_mouseOnButton && !m_isPressed) {
    CDrawButton::PaintBackground(dc, rect);
    return;
  }
  HDC hdc = dc->GetSafeHdc();
  HBRUSH fill = CreateSolidBrush(m_colors[kColorBkIn]);
  HPEN outline = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldBrush = SelectObject(hdc, fill);
  HGDIOBJ oldPen = SelectObject(hdc, outline);
  if (m_rounded) {
    RoundRect(hdc, rect->left, rect->top, rect->right, rect->bottom, 8, 8);
  } else {
    Rectangle(hdc, rect->left, rect->top, rect->right, rect->bottom);
  }
  // GDI objects must be out of the DC before they are deleted.
  SelectObject(hdc, oldPen);
  SelectObject(hdc, oldBrush);
  DeleteObject(outline);
  DeleteObject(fill);
}

void CRoundButton::PaintBorder(CDC*, CRect*) {}
