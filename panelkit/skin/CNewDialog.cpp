/*
 * Gives a dialog page its skinned look by passing its button slots, hover button and tip window to
 * the skin functions. A mouse move sets the hover button, which a click then uses to reach
 * DoMsgId. The page owns the buttons and the tip and frees them on OK, on Cancel or in the
 * destructor, whichever comes first; the pointers are nulled so that repeating this does no harm.
 */
#include "panelkit/skin/CNewDialog.h"

#include "mfc/core/TextEdge.h"
#include "panelkit/skin/CButtonRect.h"
#include "panelkit/skin/CMytipDlg.h"
#include "panelkit/skin/GdiplusSession.h"
#include "panelkit/PanelkitResources.h"
#include "panelkit/skin/SkinPainter.h"

CNewDialog::CNewDialog() : m_pButtonRect{}, m_nBkBitmap(IDB_PANELKIT_STRIPES), m_szTipText{} {
  EnsureGdiplusStarted();
  m_strBkFile = skin::BackgroundFile();
}

CNewDialog::CNewDialog(UINT templateId, CWnd*)
    : CPropertyPage(templateId), m_pButtonRect{}, m_nBkBitmap(IDB_PANELKIT_BLUE), m_szTipText{} {
  EnsureGdiplusStarted();
  m_strBkFile = skin::BackgroundFile();
}

CNewDialog::~CNewDialog() {
  DeleteButtons();
  delete m_pTipDlg;
  m_pTipDlg = nullptr;
}

void CNewDialog::DeleteButtons() { skin::DeleteButtons(m_pButtonRect, m_pHoverButton); }

void CNewDialog::ReplaceButton(int slot, CButtonRect* button) {
  skin::ReplaceButton(m_pButtonRect, m_pHoverButton, slot, button);
}

BOOL CNewDialog::PreTranslateMessage(MSG* msg) {
  // Swallowed here, before dialog handling can turn Escape into a cancel.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
  return CPropertyPage::PreTranslateMessage(msg);
}

void CNewDialog::OnOK() {
  DeleteButtons();
  delete m_pTipDlg;
  m_pTipDlg = nullptr;
  CDialog::OnOK();
}

void CNewDialog::OnCancel() {
  DeleteButtons();
  delete m_pTipDlg;
  m_pTipDlg = nullptr;
  CDialog::OnCancel();
}

void CNewDialog::DoMsgId(UINT) {}

void CNewDialog::OnPaint() {
  // The background must come first: buttons and tip text are painted onto the window and would be
  // covered by it.
  skin::PaintBackground(this, m_bFrame, m_nBkBitmap, m_strBkFile);
  skin::RepaintButtons(m_pButtonRect);
  DrawTipText();
}

void CNewDialog::OnMouseMove(UINT, CPoint point) {
  m_pHoverButton = skin::FindHoverButton(m_pButtonRect, point);
  if (m_pHoverButton) {
    skin::ShowTip(m_pTipDlg, m_pHoverButton, false);
  } else {
    skin::HideTip(m_pTipDlg);
  }
  Default();
}

void CNewDialog::OnLButtonDown(UINT, CPoint point) {
  // A framed page reports the click as one on a title bar, so the window can be dragged by its
  // surface.
  if (m_bFrame) PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
  if (CButtonRect* clicked = skin::ClickedButton(m_pButtonRect, m_pHoverButton, point)) {
    // A disabled or hidden button arrives here as 4294967291, so DoMsgId overrides must expect
    // that id.
    DoMsgId(clicked->GetClickId());
  }
}

LRESULT CNewDialog::OnShowIconCallBack(WPARAM, LPARAM lParam) {
  // lParam carries the mouse message of the callback.
  if (lParam == WM_LBUTTONDBLCLK) ShowWindow(SW_SHOWNORMAL);
  return 0;
}

void CNewDialog::SetTipText(const char* text) { AfxCopyUtf8(m_szTipText, sizeof m_szTipText, text); }

void CNewDialog::ShowDlgExeICON(CWnd*, int) {}

void CNewDialog::DrawTipText() { skin::PaintTipText(this, m_szTipText, 10); }
