#pragma once
// The DC of one paint cycle (BeginPaint in the constructor, EndPaint in the destructor).
#include "mfc/gdi/CDC.h"

class WVMFC_API CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)

 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

 protected:
  HWND m_hWnd;
};
