/*
 * Hosts one floating bar as a child window and turns the operator's actions on the frame into
 * calls on that bar. CSizingControlBar::FloatBar calls Open, which creates the window, moves the
 * bar into it and shows both. Docking runs the other way: a handler calls the bar's DockBar, which
 * takes the bar out and destroys this window.
 */
#include "docking/CFloatingBarFrame.h"

#include "docking/CSizingControlBar.h"
#include <cstdlib>

#include "mfc/docview/CFrameWnd.h"

namespace {

// A floating frame dropped within this distance of its dock edge docks again.
constexpr int kDockZone = 24;

}  // namespace

BEGIN_MESSAGE_MAP(CFloatingBarFrame, CWnd)
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_NCLBUTTONDBLCLK()
  ON_MESSAGE(WM_EXITSIZEMOVE, &CFloatingBarFrame::OnExitSizeMove)
END_MESSAGE_MAP()

BOOL CFloatingBarFrame::Open(CSizingControlBar* bar, CPoint topLeft) {
  m_bar = bar;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_TOOLWINDOW;
  CRect rect(topLeft, bar->GetDefaultSize());
  ::AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  // AdjustWindowRectEx grows the rectangle outwards, so its corner has left topLeft. If left went
  // from 150 to 142, this shifts it back by 8, and the outer corner lands where the caller asked.
  rect.OffsetRect(topLeft.x - rect.left, topLeft.y - rect.top);
  // The dock site becomes the owner of this popup. On failure the bar has not been moved yet, and
  // FloatBar takes back its floating flag.
  if (!CreateEx(exStyle, nullptr, bar->GetTitle(), style, rect, bar->GetDockSite(), 0)) return FALSE;
  ::SetParent(bar->m_hWnd, m_hWnd);
  // Forces a new WM_NCCALCSIZE. FloatBar has already set m_floating, so the bar now gives up its
  // own caption strip and edge.
  bar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  CRect client;
  GetClientRect(&client);
  bar->MoveWindow(&client);
  bar->ShowWindow(SW_SHOWNA);
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CFloatingBarFrame::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // The parent check skips sizes that arrive while the bar still belongs to, or is back in, the
  // dock site, where the frame layout places it.
  if (m_bar && m_bar->m_hWnd && ::GetParent(m_bar->m_hWnd) == m_hWnd) m_bar->MoveWindow(0, 0, cx, cy);
}

// The close box hides the bar (and so this frame); the program shows it again.
void CFloatingBarFrame::OnClose() {
  // Default handling would destroy this window together with its child, the bar.
  if (m_bar && m_bar->m_hWnd) m_bar->ShowWindow(SW_HIDE);
}

void CFloatingBarFrame::OnNcLButtonDblClk(UINT hitTest, CPoint) {
  if (hitTest == HTCAPTION && m_bar) {
    // DockBar destroys this window, so nothing may use it afterwards.
    m_bar->DockBar();
    return;
  }
  Default();
}

LRESULT CFloatingBarFrame::OnExitSizeMove(WPARAM, LPARAM) {
  CFrameWnd* site = m_bar ? m_bar->GetDockSite() : nullptr;
  if (!site || !site->m_hWnd) return 0;
  CRect dock;
  site->GetClientRect(&dock);
  site->ClientToScreen(&dock);
  CRect self;
  GetWindowRect(&self);
  // Only the edge the bar docks at counts. For a left bar and a site whose left is 0, a frame at
  // 20 is near enough and one at 30 is not.
  const DWORD align = m_bar->GetBarStyle() & CBRS_ALIGN_ANY;
  bool close = false;
  if (align & CBRS_ALIGN_LEFT) close = std::abs(self.left - dock.left) <= kDockZone;
  if (align & CBRS_ALIGN_RIGHT) close = std::abs(self.right - dock.right) <= kDockZone;
  if (align & CBRS_ALIGN_TOP) close = std::abs(self.top - dock.top) <= kDockZone;
  if (align & CBRS_ALIGN_BOTTOM) close = std::abs(self.bottom - dock.bottom) <= kDockZone;
  // The centre must also lie over the site, so a frame in line with the edge but above or below
  // the site keeps floating.
  if (close && dock.PtInRect(self.CenterPoint())) m_bar->DockBar();
  return 0;
}
