/*
 * Gives a view the same skin handling as the dialog page: slots, hover button and tip window are
 * passed to the skin functions, and clicks end in DoMsgId. OnCreate must run before buttons are
 * expected, as it calls InitUI. The view owns its buttons and tip window.
 */
#include "panelkit/skin/CNewView.h"

#include "mfc/core/TextEdge.h"
#include "panelkit/skin/CButtonRect.h"
#include "panelkit/skin/CMytipDlg.h"
#include "panelkit/skin/GdiplusSession.h"
#include "panelkit/PanelkitResources.h"
#include "panelkit/skin/SkinPainter.h"

IMPLEMENT_DYNAMIC(CNewView, CView)

CNewView::CNewView() : m_pButtonRect{}, m_nBkBitmap(IDB_PANELKIT_BLUE), m_szTipText{} {
  EnsureGdiplusStarted();
  m_strBkFile = skin::BackgroundFile();
}

CNewView::~CNewView() {
  DeleteButtons();
  delete m_pTipDlg;
  m_pTipDlg = nullptr;
}

void CNewView::DeleteButtons() { skin::DeleteButtons(m_pButtonRect, m_pHoverButton); }

void CNewView::ReplaceButton(int slot, CButtonRect* button) {
  skin::ReplaceButton(m_pButtonRect, m_pHoverButton, slot, button);
}

void CNewView::InitUI() {}
void CNewView::DoMsgId(UINT) {}

// Only frees the buttons and the tip; the view's window stays open. The destructor can safely
// repeat this because the pointers are null afterwards.
void CNewView::OnCancel() {
  DeleteButtons();
  delete m_pTipDlg;
  m_pTipDlg = nullptr;
}

void CNewView::OnOK() {
  DeleteButtons();
  delete m_pTipDlg;
  m_pTipDlg = nullptr;
}

int CNewView::OnCreate(LPCREATESTRUCTA cs) {
  // InitUI is skipped when creation fails, since CButtonRect needs the parent's window handle to
  // set up its graphics.
  if (CView::OnCreate(cs) == -1) return -1;
  InitUI();
  return 0;
}

void CNewView::OnPaint() {
  skin::PaintBackground(this, m_bFrame, m_nBkBitmap, m_strBkFile);
  skin::RepaintButtons(m_pButtonRect);
  DrawTipText();
}

void CNewView::OnMouseMove(UINT, CPoint point) {
  m_pHoverButton = skin::FindHoverButton(m_pButtonRect, point);
  if (m_pHoverButton) {
    // Passing true starts the tip's timer, so the tip also hides when the cursor leaves the view
    // and no further mouse move arrives here.
    skin::ShowTip(m_pTipDlg, m_pHoverButton, true);
  } else {
    skin::HideTip(m_pTipDlg);
  }
  Default();
}

void CNewView::OnLButtonDown(UINT, CPoint point) {
  // Can pass over a hover button that is no longer under the point; DoMsgId is then not called.
  if (CButtonRect* clicked = skin::ClickedButton(m_pButtonRect, m_pHoverButton, point)) {
    DoMsgId(clicked->GetClickId());
  }
}

LRESULT CNewView::OnShowIconCallBack(WPARAM, LPARAM lParam) {
  if (lParam == WM_LBUTTONDBLCLK) ShowWindow(SW_SHOWNORMAL);
  return 0;
}

void CNewView::SetTipText(const char* text) { AfxCopyUtf8(m_szTipText, sizeof m_szTipText, text); }

void CNewView::ShowDlgExeICON(CWnd*, int) {}

void CNewView::DrawTipText() { skin::PaintTipText(this, m_szTipText, 5); }
