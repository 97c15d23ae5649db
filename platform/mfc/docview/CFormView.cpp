#include "mfc/docview/CFormView.h"

#include "mfc/docview/CFrameWnd.h"
#include "mfc/window/DialogTemplate.h"

IMPLEMENT_DYNAMIC(CFormView, CView)

CFormView::CFormView(UINT templateId) : m_nIDHelp(templateId) {}

BOOL CFormView::Create(const char*, const char*, DWORD style, const RECT& rect, CWnd* parent,
                       UINT id, void* context) {
  m_pCreateContext = static_cast<CCreateContext*>(context);
  bool attached = false;
  if (!AfxCreateDialogWindow(this, m_nIDHelp, parent->GetSafeHwnd(), true, &attached)) {
    // A window that existed took the view with it; otherwise it goes as a failed view does.
    if (!attached) PostNcDestroy();
    return FALSE;
  }
  SetDlgCtrlID(static_cast<int>(id));
  ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
  if (style & WS_VISIBLE) ShowWindow(SW_SHOWNA);
  return TRUE;
}

BOOL CFormView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The focus stays where the frame puts it, not on the form's first control.
  if (message == WM_INITDIALOG) {
    *result = FALSE;
    return TRUE;
  }
  return CView::OnWndMsg(message, wParam, lParam, result);
}

void CFormView::OnInitialUpdate() {
  UpdateData(FALSE);
  CView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*) {}

// The dialog keys would swallow every key typed into the form, so the frames around it see the
// keys first: their accelerators work whatever pane has the focus.
BOOL CFormView::PreTranslateMessage(MSG* msg) {
  for (CFrameWnd* frame = GetParentFrame(); frame; frame = frame->GetParentFrame()) {
    if (frame->PreTranslateMessage(msg)) return TRUE;
  }
  return AfxPreTranslateDialogInput(m_hWnd, msg, false);
}
