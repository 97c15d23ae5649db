#pragma once
// The strip along a frame edge with one tab per auto-hidden bar, named by the bar's title and
// written along the strip; a click on a tab restores its bar.
#include <vector>

#include "mfc/docview/CControlBar.h"

class CAutoHideFrame;
class CDockPageBar;

class CAutoHideTabStrip : public CControlBar {
 public:
  static constexpr UINT kId = AFX_IDW_CONTROLBAR_FIRST + 0x40;
  static constexpr int kThickness = 22;
  static constexpr int kTabLength = 90;

  BOOL Create(CAutoHideFrame* frame);
  void AddTab(CDockPageBar* bar);
  void RemoveTab(CDockPageBar* bar);
  int GetTabCount() const { return static_cast<int>(m_bars.size()); }
  // The tab's rectangle in the strip's client coordinates.
  CRect GetTabRect(int index) const;

  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

 protected:
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void UpdateEdge();
  DECLARE_MESSAGE_MAP()

  CAutoHideFrame* m_frame = nullptr;
  std::vector<CDockPageBar*> m_bars;
};
