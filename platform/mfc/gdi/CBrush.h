/*
 * Holds a GDI brush made from a colour, a hatch, a bitmap or a system colour, and converts to
 * HBRUSH for direct Windows calls.
 */
#pragma once
#include "mfc/gdi/CGdiObject.h"

class CBitmap;

class WVMFC_API CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)

 public:
  CBrush() = default;
  explicit CBrush(COLORREF color);
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateHatchBrush(int index, COLORREF color);
  BOOL CreatePatternBrush(CBitmap* bitmap);
  BOOL CreateSysColorBrush(int index);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT
  static CBrush* FromHandle(HBRUSH brush);
};
