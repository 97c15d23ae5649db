#include "views/QivPlayerView.h"

#include "res/Resource.h"

IMPLEMENT_DYNCREATE(CQivPlayerView, CFormView)

BEGIN_MESSAGE_MAP(CQivPlayerView, CFormView)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CQivPlayerView::CQivPlayerView() : CFormView(IDD_QIVPLAYER_FORM) {}

BOOL CQivPlayerView::PreCreateWindow(CREATESTRUCTA& cs) {
  cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  return CFormView::PreCreateWindow(cs);
}

BOOL CQivPlayerView::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(0, 0, 0));
  return TRUE;
}

HBRUSH CQivPlayerView::OnCtlColor(CDC*, CWnd*, UINT) {
  return static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
}

// Until the panes exist, the wall has nothing to lay out, play or stop.
void CQivPlayerView::SetLayout(int) {}
int CQivPlayerView::PlayOrPause() { return 0; }
void CQivPlayerView::StopSelected() {}
void CQivPlayerView::PlayPrevious() {}
void CQivPlayerView::PlayNext() {}
int CQivPlayerView::SeekSelected(double) { return 0; }
void CQivPlayerView::PlayAll() {}
void CQivPlayerView::StopAll() {}
void CQivPlayerView::SlowerSelected() {}
void CQivPlayerView::FasterSelected() {}
void CQivPlayerView::HideAllPanes() { Invalidate(); }
