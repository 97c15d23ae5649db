/*
 * Makes bitmaps from a resource, from raw bits or to match a DC, freeing the bitmap held before
 * and attaching the new handle.
 */
#include "mfc/gdi/CBitmap.h"

#include "mfc/gdi/AfxTempGdi.h"
#include "mfc/gdi/CDC.h"
#include "mfc/app/ResourceChain.h"

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

BOOL CBitmap::LoadBitmap(UINT id) {
  DeleteObject();
  HINSTANCE module = AfxFindResourceHandle(id, RT_BITMAP);
  return Attach(::LoadBitmapW(module, MAKEINTRESOURCEW(id)));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                           const void* bits) {
  DeleteObject();
  return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  DeleteObject();
  // With a null dc the old bitmap is already gone. A fresh memory DC gives a monochrome bitmap, so
  // pass the window's DC for colour.
  return dc ? Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}

int CBitmap::GetBitmap(BITMAP* info) const { return GetObject(sizeof *info, info); }

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return AfxTempGdiObject<CBitmap>(bitmap); }
