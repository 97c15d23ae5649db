#include "frame/FramePanes.h"

#include "mfc/gdi/CDC.h"
#include "panes/CMyControlView.h"
#include "wall/view/CWardappView.h"

namespace {

void FillDark(CWnd* view, CDC* dc) {
  CRect area;
  view->GetClientRect(&area);
  dc->FillSolidRect(&area, RGB(16, 16, 16));
}

}  // namespace

IMPLEMENT_DYNCREATE(CVideoViewStandIn, CView)

const CRuntimeClass* VideoViewClass() { return RUNTIME_CLASS(CWardappView); }
const CRuntimeClass* ControlColumnClass() { return RUNTIME_CLASS(CMyControlView); }

void CVideoViewStandIn::OnDraw(CDC* dc) { FillDark(this, dc); }
