/*
 * Declares the object through which windows, bitmaps and views are drawn. A DC enters by Attach,
 * CreateCompatibleDC or FromHandle, is set up with objects and attributes, and is then used by the
 * text, drawing and clipping calls. Attributes and selected objects live in the DC itself and not
 * in this class, so two objects on one handle see each other's changes.
 */
#pragma once
// A device context. Texts are UTF-8 and drawn through the wide functions. The objects
// SelectObject returns are temporary wrappers of the previously selected ones, for putting
// them back. A CDC made by CreateCompatibleDC deletes its DC; CPaintDC, CClientDC and
// CWindowDC give theirs back to the window.
#include <windows.h>

#include "mfc/core/CObject.h"
#include "mfc/core/CPoint.h"
#include "mfc/core/CRect.h"
#include "mfc/core/CSize.h"
#include "mfc/core/CString.h"
#include "mfc/WvMfcApi.h"

// Declarations are enough here, since these classes appear only as pointers; code that uses their
// members includes their headers.
class CBitmap;
class CBrush;
class CFont;
class CGdiObject;
class CPen;
class CRgn;
class CWnd;

class WVMFC_API CDC : public CObject {
  DECLARE_DYNAMIC(CDC)

 public:
  CDC() = default;
  ~CDC() override;
  // Not copyable: two objects holding one handle would both delete it.
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Null while no DC is held. Assigning it directly skips the check in Attach, and a handle held
  // before would then be lost.
  HDC m_hDC = nullptr;
  // Lets the object stand directly in Windows calls that take an HDC; ownership stays here.
  operator HDC() const { return m_hDC; }  // NOLINT
  HDC GetSafeHdc() const;                  // null for a null object too

  static CDC* FromHandle(HDC dc);
  // FALSE for a null handle or when a DC is already held. After success the destructor deletes the
  // DC unless it is detached first.
  BOOL Attach(HDC dc);
  // Hands the DC to the caller, who must now delete or release it; the object can then take
  // another.
  HDC Detach();
  BOOL DeleteDC();
  BOOL CreateCompatibleDC(CDC* dc);
  CWnd* GetWindow() const;
  // Pair each call with RestoreDC. This puts back objects, colours, modes, origin and clipping
  // together, which is simpler than undoing them one by one.
  int SaveDC();
  BOOL RestoreDC(int saved);
  int GetDeviceCaps(int index) const;

  // --- Objects ---------------------------------------------------------------------------
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  int SelectObject(CRgn* region);
  CGdiObject* SelectObject(CGdiObject* object);
  // Works on bare handles and makes no wrapper, so the result can be selected back as it is.
  HGDIOBJ SelectObject(HGDIOBJ object);
  CGdiObject* SelectStockObject(int index);

  // --- Attributes ------------------------------------------------------------------------
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  int SetStretchBltMode(int mode);
  UINT SetTextAlign(UINT flags);
  int SetROP2(int mode);
  // Moves where logical (0, 0) falls, in device units, and so shifts all later drawing.
  CPoint SetViewportOrg(int x, int y);
  CPoint GetViewportOrg() const;

  // --- Text ------------------------------------------------------------------------------
  BOOL TextOut(int x, int y, const char* text);
  BOOL TextOut(int x, int y, const char* text, int bytes);
  BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
  // bytes -1: up to the terminating zero.
  int DrawText(const char* text, int bytes, LPRECT rect, UINT format);
  int DrawText(const CString& text, LPRECT rect, UINT format);
  // Measures with the font now selected, so select the font before calling.
  CSize GetTextExtent(const char* text, int bytes) const;
  CSize GetTextExtent(const CString& text) const;
  BOOL GetTextMetrics(LPTEXTMETRICA metrics) const;

  // --- Drawing ---------------------------------------------------------------------------
  void FillRect(LPCRECT rect, CBrush* brush);
  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FrameRect(LPCRECT rect, CBrush* brush);
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  void DrawFocusRect(LPCRECT rect);
  // The rectangle is writable because BF_ADJUST shrinks it to the area inside the edge.
  BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(LPCRECT rect);
  BOOL RoundRect(int left, int top, int right, int bottom, int width, int height);
  BOOL RoundRect(LPCRECT rect, POINT corner);
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(LPCRECT rect);
  BOOL Polygon(const POINT* points, int count);
  BOOL Polyline(const POINT* points, int count);
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
              DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                  int sourceWidth, int sourceHeight, DWORD rop);
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
  COLORREF GetPixel(int x, int y) const;
  COLORREF SetPixel(int x, int y, COLORREF color);
  BOOL DrawIcon(int x, int y, HICON icon);
  BOOL FillRgn(CRgn* region, CBrush* brush);
  BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);

  // --- Clipping --------------------------------------------------------------------------
  int SelectClipRgn(CRgn* region);
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(LPCRECT rect);
  int ExcludeClipRect(int left, int top, int right, int bottom);
  // Fills rect with the smallest rectangle around the visible area, which drawing code can use to
  // skip what lies outside.
  int GetClipBox(LPRECT rect) const;
};
