/*
 * Makes solid, hatched, pattern and system colour brushes; each call drops the brush held before
 * and attaches the new one.
 */
#include "mfc/gdi/CBrush.h"

#include "mfc/gdi/AfxTempGdi.h"
#include "mfc/gdi/CBitmap.h"

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  DeleteObject();
  return Attach(::CreateSolidBrush(color));
}

BOOL CBrush::CreateHatchBrush(int index, COLORREF color) {
  DeleteObject();
  return Attach(::CreateHatchBrush(index, color));
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  DeleteObject();
  // A null bitmap returns FALSE, but the old brush has been dropped by then.
  return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}

BOOL CBrush::CreateSysColorBrush(int index) {
  DeleteObject();
  return Attach(::GetSysColorBrush(index));
}

CBrush* CBrush::FromHandle(HBRUSH brush) { return AfxTempGdiObject<CBrush>(brush); }
