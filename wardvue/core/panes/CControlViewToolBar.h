#pragma once
// A tool bar of the control view. At idle time the frame offers a bar's buttons to the handlers
// along its own route (its active view, itself, the application), which never reaches this view
// (the wall is the active view): every button only this view carries out would be greyed. These
// bars offer their buttons to the view that owns them first, then to the frame's route.
#include "mfc/docview/CToolBar.h"

class CControlViewToolBar : public CToolBar {
 public:
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
};
