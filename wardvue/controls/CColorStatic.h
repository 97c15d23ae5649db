#pragma once
// A static control on a black background: its own text green, the texts of controls inside it
// red on a see-through background. Its owner keeps a state, a caption and a saved place in it.
#include <windows.h>

#include "mfc/MfcWindows.h"

class CColorStatic : public CStatic {
 public:
  CColorStatic();
  ~CColorStatic() override;
  CColorStatic(const CColorStatic&) = delete;
  CColorStatic& operator=(const CColorStatic&) = delete;

  static constexpr size_t kTextSize = 500;
  static constexpr COLORREF kBackground = RGB(0, 0, 0);
  static constexpr COLORREF kOwnText = RGB(0, 255, 0);
  static constexpr COLORREF kChildText = RGB(255, 0, 0);

  // Read and written by the owner.
  int m_state = 0;
  char m_text[kTextSize] = {};
  RECT m_savedRect = {};  // screen coordinates

 protected:
  HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

  HBRUSH m_brush = nullptr;
};
