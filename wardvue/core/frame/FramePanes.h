#pragma once
// The views of the frame's middle row. Each function gives the class of one pane; until that
// pane's own class lands it gives a stand-in view, and whoever lands the pane changes only its
// function here:
// - VideoViewClass: the document template's view, the wall (inner splitter, column 0);
// - ControlColumnClass: the control column (inner splitter, column 1), the control view, which
//   makes the device list and PTZ panes (they register through panes/PaneLinks.h).
#include "frame/WallViewLink.h"
#include "mfc/docview/CView.h"

const CRuntimeClass* VideoViewClass();
const CRuntimeClass* ControlColumnClass();

// A stand-in of the video view for the frame's own tests: a dark area that records what the
// bottom bar asked of it.
class CVideoViewStandIn : public CView, public IWallViewLink {
  DECLARE_DYNCREATE(CVideoViewStandIn)

 public:
  void SetWindowCount(int n) override { m_windowCount = n; }
  void ApplyStretchSetting() override { ++m_stretchApplied; }
  void OnDraw(CDC* dc) override;

  int m_windowCount = 0;
  int m_stretchApplied = 0;
};
