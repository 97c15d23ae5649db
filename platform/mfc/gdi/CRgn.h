/*
 * Adds region shapes, combination and hit tests to the GDI handle owner. The creating calls
 * replace the held region, while CombineRgn, CopyRgn and SetRectRgn write into it.
 */
#pragma once
#include "mfc/gdi/CGdiObject.h"

class WVMFC_API CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)

 public:
  CRgn() = default;
  BOOL CreateRectRgn(int left, int top, int right, int bottom);
  BOOL CreateRectRgnIndirect(LPCRECT rect);
  BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
  BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
  BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
  // Combines two regions into this one, which must exist already.
  int CombineRgn(const CRgn* first, const CRgn* second, int mode);
  // Copies into the region held here, so one must have been created first.
  int CopyRgn(const CRgn* source);
  void SetRectRgn(int left, int top, int right, int bottom);
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
  int GetRgnBox(LPRECT rect) const;
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }  // NOLINT
  static CRgn* FromHandle(HRGN region);
};
