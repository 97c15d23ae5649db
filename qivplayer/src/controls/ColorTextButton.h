#pragma once
// A push button drawn as a rounded rectangle with its caption; frame and text colours follow the
// state (normal, hover, pressed, disabled). Attached to a template's push button.
#include "mfc/MfcWindows.h"

class CColorTextButton : public CButton {
 public:
  enum State { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

  CColorTextButton();
  void SetTextColor(COLORREF color);
  void SetFillColor(COLORREF color);
  int GetDrawState() const { return m_state; }

  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  void PreSubclassWindow() override;
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void SetDrawState(int state);

  int m_state = kNormal;
  BOOL m_tracking = FALSE;
  CString m_text;
  COLORREF m_textColor = RGB(0, 0, 0);
  COLORREF m_fillColor = RGB(243, 243, 243);
  COLORREF m_disabledTextColor;
};
