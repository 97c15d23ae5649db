#include "mfc/docview/CControlBar.h"

#include "mfc/docview/CFrameWnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;
CControlBar::~CControlBar() = default;

CSize CControlBar::CalcFixedLayout(BOOL, BOOL horizontal) {
  CRect window;
  GetWindowRect(&window);
  return horizontal ? CSize(32767, window.Height()) : CSize(window.Width(), 32767);
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM) {
  if (!IsWindowVisible()) return 0;
  CWnd* owner = GetOwner();
  CFrameWnd* target = owner && owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
  if (target) OnUpdateCmdUI(target, static_cast<BOOL>(disableIfNoHandler));
  return 0;
}

// A member of CWnd that lays out bars: here with the bars.
void CWnd::RepositionBars(UINT firstId, UINT lastId, UINT paneId, LPRECT clientOut) {
  CRect client;
  GetClientRect(&client);
  for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
    // The bar's own visibility: the frame itself may not be shown yet.
    const bool shown = (::GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) != 0;
    if (id < firstId || id > lastId || id == paneId || !shown) continue;
    CControlBar* bar = dynamic_cast<CControlBar*>(FromHandlePermanent(child));
    if (!bar) continue;
    const DWORD align = bar->m_dwStyle & CBRS_ALIGN_ANY;
    if (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) {
      const int height = bar->CalcFixedLayout(TRUE, TRUE).cy;
      const int top = (align & CBRS_ALIGN_TOP) ? client.top : client.bottom - height;
      bar->MoveWindow(client.left, top, client.Width(), height);
      if (align & CBRS_ALIGN_TOP) {
        client.top += height;
      } else {
        client.bottom -= height;
      }
    } else if (align & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) {
      const int width = bar->CalcFixedLayout(TRUE, FALSE).cx;
      const int left = (align & CBRS_ALIGN_LEFT) ? client.left : client.right - width;
      bar->MoveWindow(left, client.top, width, client.Height());
      if (align & CBRS_ALIGN_LEFT) {
        client.left += width;
      } else {
        client.right -= width;
      }
    }
  }
  if (client.bottom < client.top) client.bottom = client.top;
  if (client.right < client.left) client.right = client.left;
  if (clientOut) {
    *clientOut = client;
    return;
  }
  if (HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(paneId))) {
    ::MoveWindow(pane, client.left, client.top, client.Width(), client.Height(), TRUE);
  }
}
