/*
 * Creates pens and hands them to the base class, which owns them; a failed creation leaves the
 * object empty.
 */
#include "mfc/gdi/CPen.h"

#include "mfc/gdi/AfxTempGdi.h"

IMPLEMENT_DYNAMIC(CPen, CGdiObject)

CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  DeleteObject();
  return Attach(::CreatePen(style, width, color));
}

CPen* CPen::FromHandle(HPEN pen) { return AfxTempGdiObject<CPen>(pen); }
