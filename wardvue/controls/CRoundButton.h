#pragma once
// A drawn button whose hover and pressed look is a filled rectangle with a thin black outline,
// optionally with rounded corners, and no 3-D border.
#include "CDrawButton.h"

class CRoundButton : public CDrawButton {
 public:
  CRoundButton() = default;
  ~CRoundButton() override = default;

  int SetRounded(BOOL rounded, BOOL repaint = TRUE);
  BOOL IsRounded() const { return m_rounded; }
  // The icon as hover icon without a rest icon, rounded, and one state colour shifted.
  int SetRoundIcon(int iconId, int colorIndex, int shift);

 protected:
  void PaintBackground(CDC* dc, CRect* rect) override;
  void PaintBorder(CDC* dc, CRect* rect) override;

  BOOL m_rounded = FALSE;
};
