/*
 * Adds construction and edge arithmetic to a RECT without further data, so the object can be
 * passed wherever Win32 takes a rectangle. Right and bottom lie just outside the area. Edges are
 * never put in order, so Width and Height can be negative.
 */
#pragma once
// A rectangle (left, top, right, bottom) that is also a Win32 RECT.
#include <windows.h>

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& rect) : RECT(rect) {}  // NOLINT: converts like the original
  CRect(POINT topLeft, SIZE size)
      : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

  operator LPRECT() { return this; }              // NOLINT
  operator LPCRECT() const { return this; }       // NOLINT

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  SIZE Size() const { return SIZE{Width(), Height()}; }
  POINT TopLeft() const { return POINT{left, top}; }
  POINT BottomRight() const { return POINT{right, bottom}; }
  // Halves are cut toward zero: edges 10 and 15 give 12.
  POINT CenterPoint() const { return POINT{(left + right) / 2, (top + bottom) / 2}; }
  void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
  // Each side moves, so the width grows by twice dx: edges 10 and 20 with dx 2 become 8 and 22.
  void InflateRect(int dx, int dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  // Inverted rectangles count as empty too.
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool PtInRect(POINT point) const {
    // With left 0 and right 10, x = 9 is inside and x = 10 is not.
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }

  friend bool operator==(const CRect& a, const CRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  friend bool operator!=(const CRect& a, const CRect& b) { return !(a == b); }
};
