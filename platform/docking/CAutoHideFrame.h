#pragma once
// A frame whose docked page bars can be auto-hidden: the bar collapses to a tab on a strip at
// its frame edge, the views take the room back, and a click on the tab docks the bar again.
// It also offers the docking calls of a frame: EnableDocking, DockControlBar, FloatControlBar.
#include "docking/CAutoHideTabStrip.h"
#include "mfc/docview/CFrameWnd.h"

class CDockPageBar;
class CSizingControlBar;

class CAutoHideFrame : public CFrameWnd {
 public:
  CAutoHideFrame();
  ~CAutoHideFrame() override;

  // The edges (CBRS_ALIGN_*) bars may dock at; kept for the bars' use.
  void EnableDocking(DWORD edges) { m_dockEdges = edges; }
  DWORD GetDockingEdges() const { return m_dockEdges; }
  void DockControlBar(CControlBar* bar);
  void FloatControlBar(CControlBar* bar, CPoint screenPoint);

  void AutoHideBar(CDockPageBar* bar);
  // Docks an auto-hidden bar again and shows it.
  void RestoreBar(CDockPageBar* bar);
  // The strip that holds the tabs of auto-hidden bars (a control bar; hidden while empty).
  CAutoHideTabStrip& GetTabStrip() { return m_tabs; }

 protected:
  DECLARE_MESSAGE_MAP()

  DWORD m_dockEdges = 0;
  CAutoHideTabStrip m_tabs;
};
