/*
 * Collapses docked page bars to tabs on m_tabs and brings them back, keeping a bar's m_autoHidden
 * flag, its visibility and its tab in step before the layout is redone.
 */
#include "docking/CAutoHideFrame.h"

#include "docking/CDockPageBar.h"

BEGIN_MESSAGE_MAP(CAutoHideFrame, CFrameWnd)
END_MESSAGE_MAP()

CAutoHideFrame::CAutoHideFrame() = default;
CAutoHideFrame::~CAutoHideFrame() = default;

void CAutoHideFrame::DockControlBar(CControlBar* bar) {
  if (auto* sizing = dynamic_cast<CSizingControlBar*>(bar)) sizing->DockBar();
  RecalcLayout();
}

void CAutoHideFrame::FloatControlBar(CControlBar* bar, CPoint screenPoint) {
  if (auto* sizing = dynamic_cast<CSizingControlBar*>(bar)) sizing->FloatBar(screenPoint);
}

void CAutoHideFrame::AutoHideBar(CDockPageBar* bar) {
  if (!bar || !bar->m_hWnd || bar->m_autoHidden || bar->IsFloating()) return;
  // The strip window is made when first needed; if that fails, the bar stays docked.
  if (!m_tabs.m_hWnd && !m_tabs.Create(this)) return;
  bar->m_autoHidden = TRUE;
  bar->ShowWindow(SW_HIDE);
  m_tabs.AddTab(bar);
  RecalcLayout();
}

void CAutoHideFrame::RestoreBar(CDockPageBar* bar) {
  if (!bar || !bar->m_autoHidden) return;
  // Cleared before the bar is shown, so that CDockPageBar::OnShowWindow returns early and does not
  // remove the tab a second time.
  bar->m_autoHidden = FALSE;
  m_tabs.RemoveTab(bar);
  bar->ShowWindow(SW_SHOWNA);
  RecalcLayout();
}
