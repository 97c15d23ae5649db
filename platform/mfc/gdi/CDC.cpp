/*
 * Forwards drawing calls to GDI on the one handle in m_hDC, adding type conversion where GDI and
 * the classes differ. Attach and Detach move the handle in and out, and the destructor deletes
 * what is still held. Text passes through one helper that turns UTF-8 into wide characters before
 * it is drawn or measured. Selecting a pen, brush, font or bitmap gives back the previous one,
 * which callers need to restore the DC when they finish.
 */
#include "mfc/gdi/CDC.h"

#include "mfc/core/AfxState.h"
#include "mfc/gdi/CBitmap.h"
#include "mfc/gdi/CBrush.h"
#include "mfc/gdi/CFont.h"
#include "mfc/gdi/CPen.h"
#include "mfc/gdi/CRgn.h"
#include "mfc/window/CWnd.h"
#include "mfc/core/TextEdge.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {
// A negative count reads up to the terminating zero, otherwise exactly that many bytes are
// converted; null gives an empty text. The count is in UTF-8 bytes, so a two-byte letter such as é
// needs 2 but yields one wide character. Callers therefore hand GDI the size of the result, not
// the count they received.
std::wstring Text(const char* text, int bytes) {
  if (!text) return std::wstring();
  if (bytes < 0) return AfxWide(text);
  return AfxWide(std::string(text, static_cast<size_t>(bytes)).c_str());
}
}  // namespace

CDC::~CDC() {
  // A derived class whose DC belongs to a window must detach it in its own destructor, which runs
  // before this one.
  if (m_hDC) ::DeleteDC(Detach());
}

HDC CDC::GetSafeHdc() const { return this ? m_hDC : nullptr; }

// Looks in the thread's map first, so repeated calls with one handle share a wrapper while the map
// holds it. A null handle makes no entry.
CDC* CDC::FromHandle(HDC dc) {
  if (!dc) return nullptr;
  AfxTempMap<CDC>& temps = AfxGetThreadState().tempDCs;
  if (CDC* found = temps.Find(dc)) return found;
  CDC* object = new CDC;
  object->m_hDC = dc;
  return temps.Put(dc, object);
}

BOOL CDC::Attach(HDC dc) {
  // A held DC is not replaced: the call fails and the caller keeps the new handle.
  // CreateCompatibleDC deletes the old DC first for this reason.
  if (!dc || m_hDC) return FALSE;
  m_hDC = dc;
  return TRUE;
}

HDC CDC::Detach() {
  HDC dc = m_hDC;
  m_hDC = nullptr;
  return dc;
}

// Detach clears the member before the handle is deleted, so the destructor finds nothing to delete
// again.
BOOL CDC::DeleteDC() { return m_hDC ? ::DeleteDC(Detach()) : FALSE; }

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  DeleteDC();
  // Without a dc the new one matches the screen. A new memory DC holds a 1 by 1 monochrome bitmap,
  // so select a real bitmap before drawing.
  return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

// A memory DC belongs to no window, so WindowFromDC gives null for it.
CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }
int CDC::SaveDC() { return ::SaveDC(m_hDC); }
// Takes the number SaveDC returned, or a negative one counted back from the latest save: -1 is the
// last. States saved after the restored one are dropped.
BOOL CDC::RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

// Select the returned pen back before deleting the new one; GDI does not delete a pen that is
// still selected in a DC.
CPen* CDC::SelectObject(CPen* pen) {
  return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen->GetSafeHandle())));
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->GetSafeHandle())));
}
CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->GetSafeHandle())));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->GetSafeHandle())));
}
int CDC::SelectObject(CRgn* region) {
  // For a region GDI returns a code for the kind of clipping area, not the previous object, so
  // there is nothing to wrap or put back.
  return static_cast<int>(reinterpret_cast<INT_PTR>(::SelectObject(m_hDC, region->GetSafeHandle())));
}
CGdiObject* CDC::SelectObject(CGdiObject* object) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, object->GetSafeHandle()));
}
HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
int CDC::SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
UINT CDC::SetTextAlign(UINT flags) { return ::SetTextAlign(m_hDC, flags); }
int CDC::SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
CPoint CDC::SetViewportOrg(int x, int y) {
  // Zeroed first, so a failed call returns (0, 0) and not leftover memory.
  POINT previous{};
  ::SetViewportOrgEx(m_hDC, x, y, &previous);
  return previous;
}
CPoint CDC::GetViewportOrg() const {
  POINT origin{};
  ::GetViewportOrgEx(m_hDC, &origin);
  return origin;
}

BOOL CDC::TextOut(int x, int y, const char* text) { return TextOut(x, y, text, -1); }
BOOL CDC::TextOut(int x, int y, const char* text, int bytes) {
  const std::wstring wide = Text(text, bytes);
  return ::TextOutW(m_hDC, x, y, wide.c_str(), static_cast<int>(wide.size()));
}
// The rectangle is writable because DT_CALCRECT makes DrawTextW store the measured size in it
// without drawing.
int CDC::DrawText(const char* text, int bytes, LPRECT rect, UINT format) {
  const std::wstring wide = Text(text, bytes);
  return ::DrawTextW(m_hDC, wide.c_str(), static_cast<int>(wide.size()), rect, format);
}
int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  return DrawText(text, text.GetLength(), rect, format);
}
CSize CDC::GetTextExtent(const char* text, int bytes) const {
  const std::wstring wide = Text(text, bytes);
  SIZE size{};
  ::GetTextExtentPoint32W(m_hDC, wide.c_str(), static_cast<int>(wide.size()), &size);
  return size;
}
CSize CDC::GetTextExtent(const CString& text) const {
  return GetTextExtent(text, text.GetLength());
}
BOOL CDC::GetTextMetrics(LPTEXTMETRICA metrics) const { return ::GetTextMetricsA(m_hDC, metrics); }

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  ::FillRect(m_hDC, rect, static_cast<HBRUSH>(brush->GetSafeHandle()));
}
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  // An opaque text call with no characters fills the rectangle with the background colour, which
  // needs no brush. The old colour is put back so that later text keeps its background.
  const COLORREF previous = ::SetBkColor(m_hDC, color);
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
  ::SetBkColor(m_hDC, previous);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // Right and bottom lie just outside the area: (10, 20, 5, 3) becomes the rectangle 10, 20, 15,
  // 23.
  const RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, color);
}
void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(brush->GetSafeHandle()));
}
void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  const int width = rect->right - rect->left;
  const int height = rect->bottom - rect->top;
  // The top and left lines stop one pixel short, leaving the top right and bottom left corners to
  // the second colour. For 0, 0, 10, 8 the top covers x 0 to 8 and the left y 0 to 6, while the
  // right line at x 9 and the bottom line at y 7 run the full length.
  FillSolidRect(rect->left, rect->top, width - 1, 1, topLeft);
  FillSolidRect(rect->left, rect->top, 1, height - 1, topLeft);
  FillSolidRect(rect->right - 1, rect->top, 1, height, bottomRight);
  FillSolidRect(rect->left, rect->bottom - 1, width, 1, bottomRight);
}
void CDC::DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
// Outlined with the selected pen and filled with the selected brush; select a hollow brush to get
// the outline alone.
BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  return ::Rectangle(m_hDC, left, top, right, bottom);
}
BOOL CDC::Rectangle(LPCRECT rect) {
  return ::Rectangle(m_hDC, rect->left, rect->top, rect->right, rect->bottom);
}
BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
  return ::RoundRect(m_hDC, left, top, right, bottom, width, height);
}
BOOL CDC::RoundRect(LPCRECT rect, POINT corner) {
  return ::RoundRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y);
}
BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
  return ::Ellipse(m_hDC, left, top, right, bottom);
}
BOOL CDC::Ellipse(LPCRECT rect) {
  return ::Ellipse(m_hDC, rect->left, rect->top, rect->right, rect->bottom);
}
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
CPoint CDC::MoveTo(int x, int y) {
  POINT previous{};
  ::MoveToEx(m_hDC, x, y, &previous);
  return previous;
}
// Draws up to the end point but not the point itself, then makes it the current position for the
// next line.
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                 DWORD rop) {
  return ::BitBlt(m_hDC, x, y, width, height, source->GetSafeHdc(), xSource, ySource, rop);
}
BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int sourceWidth, int sourceHeight, DWORD rop) {
  // Width or height signs that differ between source and target mirror the image.
  return ::StretchBlt(m_hDC, x, y, width, height, source->GetSafeHdc(), xSource, ySource,
                      sourceWidth, sourceHeight, rop);
}
BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
  return ::PatBlt(m_hDC, x, y, width, height, rop);
}
// Gives CLR_INVALID for a point outside the clipping region.
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
  return ::FillRgn(m_hDC, static_cast<HRGN>(region->GetSafeHandle()),
                   static_cast<HBRUSH>(brush->GetSafeHandle()));
}
BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height) {
  return ::FrameRgn(m_hDC, static_cast<HRGN>(region->GetSafeHandle()),
                    static_cast<HBRUSH>(brush->GetSafeHandle()), width, height);
}

int CDC::SelectClipRgn(CRgn* region) {
  // GDI keeps a copy, so the caller still owns the region and may change or delete it afterwards.
  return ::SelectClipRgn(m_hDC, static_cast<HRGN>(region->GetSafeHandle()));
}
int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  // Can only narrow the current clipping; to widen it again, select another region or restore a
  // saved state.
  return ::IntersectClipRect(m_hDC, left, top, right, bottom);
}
int CDC::IntersectClipRect(LPCRECT rect) {
  return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
}
int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
  return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
}
int CDC::GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
