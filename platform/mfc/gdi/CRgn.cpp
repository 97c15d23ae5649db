/*
 * Creates regions by shape and keeps them in the base class. Each creating call deletes the old
 * region before attaching the new one, so a failed creation leaves the object empty; combining and
 * setting instead change the region already held.
 */
#include "mfc/gdi/CRgn.h"

#include "mfc/gdi/AfxTempGdi.h"

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  DeleteObject();
  return Attach(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) {
  DeleteObject();
  // A null rect still drops the old region.
  return rect ? Attach(::CreateRectRgnIndirect(rect)) : FALSE;
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
  DeleteObject();
  return Attach(::CreateEllipticRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  DeleteObject();
  return Attach(::CreateRoundRectRgn(left, top, right, bottom, width, height));
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  DeleteObject();
  return Attach(::CreatePolygonRgn(points, count, fillMode));
}

// Passes a null region on as a null handle, which CopyRgn relies on, since RGN_COPY uses only the
// first source.
int CRgn::CombineRgn(const CRgn* first, const CRgn* second, int mode) {
  return ::CombineRgn(static_cast<HRGN>(m_hObject),
                      first ? static_cast<HRGN>(first->m_hObject) : nullptr,
                      second ? static_cast<HRGN>(second->m_hObject) : nullptr, mode);
}

int CRgn::CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }

void CRgn::SetRectRgn(int left, int top, int right, int bottom) {
  ::SetRectRgn(static_cast<HRGN>(m_hObject), left, top, right, bottom);
}

BOOL CRgn::PtInRegion(int x, int y) const {
  // An empty object contains no point.
  return m_hObject && ::PtInRegion(static_cast<HRGN>(m_hObject), x, y);
}

int CRgn::GetRgnBox(LPRECT rect) const {
  return ::GetRgnBox(static_cast<HRGN>(m_hObject), rect);
}

CRgn* CRgn::FromHandle(HRGN region) { return AfxTempGdiObject<CRgn>(region); }
