#pragma once
// The frame's docked panel (hidden at start, Space shows it): a page bar without pages. Floating
// in its small frame, it cannot be closed from that frame's system menu.
#include "docking/CDockPageBar.h"

class CDockPanelBar : public CDockPageBar {
 protected:
  void OnFloat(CWnd* floatingFrame) override;
};
