#pragma once
// The DC of a whole window, frame included, given back when the object goes.
#include "mfc/gdi/CDC.h"

class WVMFC_API CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)

 public:
  explicit CWindowDC(CWnd* window);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd;
};
