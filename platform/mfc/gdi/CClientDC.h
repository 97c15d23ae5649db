#pragma once
// The DC of a window's client area, given back when the object goes.
#include "mfc/gdi/CDC.h"

class WVMFC_API CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)

 public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

 protected:
  HWND m_hWnd;
};
