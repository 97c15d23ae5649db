#pragma once
// A sizing bar of an auto-hide frame: its caption strip carries an auto-hide button (hit code
// kHitAutoHide) that collapses the docked bar to a tab at its frame edge; a click on the tab
// brings it back. Pages are not offered: the one program that uses it shows none.
#include "docking/CSizingControlBar.h"

class CDockPageBar : public CSizingControlBar {
 public:
  // Non-client clicks with kHitAutoHide auto-hide the bar wherever the point is, so a program
  // can hand any caption press to it.
  BOOL IsAutoHidden() const { return m_autoHidden; }

 protected:
  BOOL HasAutoHideButton() const override { return !m_floating; }
  void OnAutoHideButton() override;
  // Shown by the program while auto-hidden: docked again, its tab goes.
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

  BOOL m_autoHidden = FALSE;
  friend class CAutoHideFrame;
};
