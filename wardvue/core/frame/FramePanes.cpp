#include "frame/FramePanes.h"

#include "mfc/gdi/CDC.h"

namespace {

void FillDark(CWnd* view, CDC* dc) {
  CRect area;
  view->GetClientRect(&area);
  dc->FillSolidRect(&area, RGB(16, 16, 16));
}

}  // namespace

IMPLEMENT_DYNCREATE(CVideoViewStandIn, CView)
IMPLEMENT_DYNCREATE(CControlColumnStandIn, CView)

const CRuntimeClass* VideoViewClass() { return RUNTIME_CLASS(CVideoViewStandIn); }
const CRuntimeClass* ControlColumnClass() { return RUNTIME_CLASS(CControlColumnStandIn); }

void CVideoViewStandIn::OnDraw(CDC* dc) { FillDark(this, dc); }
void CControlColumnStandIn::OnDraw(CDC* dc) { FillDark(this, dc); }
