/*
 * Passes the auto-hide button on to the frame, and drops the bar's tab when the program shows the
 * bar without going through RestoreBar.
 */
#include "docking/CDockPageBar.h"

#include "docking/CAutoHideFrame.h"

BEGIN_MESSAGE_MAP(CDockPageBar, CSizingControlBar)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

void CDockPageBar::OnAutoHideButton() {
  auto* frame = dynamic_cast<CAutoHideFrame*>(m_dockSite);
  if (frame && !m_floating) frame->AutoHideBar(this);
}

void CDockPageBar::OnShowWindow(BOOL show, UINT status) {
  CSizingControlBar::OnShowWindow(show, status);
  // A status other than 0 means the show does not come from a ShowWindow call on this bar, so the
  // tab stays.
  if (!show || status != 0 || !m_autoHidden) return;
  m_autoHidden = FALSE;
  if (auto* frame = dynamic_cast<CAutoHideFrame*>(m_dockSite)) frame->GetTabStrip().RemoveTab(this);
}
