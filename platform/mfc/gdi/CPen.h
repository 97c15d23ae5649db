/*
 * A pen that converts to HPEN by casting the handle its base class owns.
 */
#pragma once
#include "mfc/gdi/CGdiObject.h"

class WVMFC_API CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)

 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color);
  BOOL CreatePen(int style, int width, COLORREF color);
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }  // NOLINT
  static CPen* FromHandle(HPEN pen);
};
