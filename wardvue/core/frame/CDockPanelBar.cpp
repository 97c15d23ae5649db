/*
 * Greys out Close in the floating frame's system menu when the panel floats.
 */
#include "frame/CDockPanelBar.h"

#include "mfc/gdi/CMenu.h"

void CDockPanelBar::OnFloat(CWnd* floatingFrame) {
  if (CMenu* menu = floatingFrame ? floatingFrame->GetSystemMenu(FALSE) : nullptr) {
    menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  }
}
