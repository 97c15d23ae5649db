#pragma once
#include "mfc/MfcWindows.h"

// A static control on a solid background of its own, black when built: its own text shows
// green, texts of its child controls red on a transparent background. Its owner keeps a state,
// a caption and a saved place in it.
class CColorStatic : public CStatic {
 public:
  CColorStatic();
  ~CColorStatic() override;

  int m_nState = 0;           // the owner's state word
  char m_szText[500] = {};    // the owner's caption
  CRect m_rcSaved;            // the owner's saved place, screen coordinates

 protected:
  HBRUSH CtlColor(CDC* dc, UINT controlType);
  HBRUSH OnCtlColor(CDC* dc, CWnd* child, UINT controlType);
  DECLARE_MESSAGE_MAP()

 private:
  CBrush m_background;
};
