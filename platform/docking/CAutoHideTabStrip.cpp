/*
 * Keeps a list of auto-hidden bars and draws one tab for each, in the order they were added.
 * GetTabRect turns an index into a place for both painting and clicking, so the two agree. A click
 * goes to the frame's RestoreBar, which calls back into RemoveTab. The bars are held by plain
 * pointers and are not owned here.
 */
#include "docking/CAutoHideTabStrip.h"

#include <algorithm>
#include <string>

#include "docking/CAutoHideFrame.h"
#include "docking/CDockPageBar.h"
#include "mfc/gdi/CDC.h"
#include "mfc/gdi/CPaintDC.h"
#include "mfc/core/TextEdge.h"

BEGIN_MESSAGE_MAP(CAutoHideTabStrip, CControlBar)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CAutoHideTabStrip::Create(CAutoHideFrame* frame) {
  m_frame = frame;
  m_dwStyle = CBRS_ALIGN_LEFT;
  // Made without WS_VISIBLE; AddTab shows the strip once it has a tab.
  return CreateEx(0, nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, kThickness, kThickness), frame, kId);
}

// The strip lies along the edge of its first bar.
void CAutoHideTabStrip::UpdateEdge() {
  // With no bars left the last edge is kept.
  if (!m_bars.empty()) m_dwStyle = m_bars.front()->GetBarStyle() & CBRS_ALIGN_ANY;
}

void CAutoHideTabStrip::AddTab(CDockPageBar* bar) {
  // Adding a bar twice leaves one tab.
  if (std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end()) m_bars.push_back(bar);
  UpdateEdge();
  ShowWindow(SW_SHOWNA);
  Invalidate();
}

void CAutoHideTabStrip::RemoveTab(CDockPageBar* bar) {
  m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end());
  UpdateEdge();
  if (m_bars.empty()) ShowWindow(SW_HIDE);
  Invalidate();
}

CSize CAutoHideTabStrip::CalcFixedLayout(BOOL, BOOL horizontal) {
  // 32767 asks for the full length of the edge; only the thickness is a real measure.
  return horizontal ? CSize(32767, kThickness) : CSize(kThickness, 32767);
}

CRect CAutoHideTabStrip::GetTabRect(int index) const {
  // Tabs are 90 long with gaps of 2: tab 0 starts at 2, tab 1 at 94, tab 2 at 186.
  const int start = 2 + index * (kTabLength + 2);
  if (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) return CRect(start, 1, start + kTabLength, kThickness - 1);
  return CRect(1, start, kThickness - 1, start + kTabLength);
}

void CAutoHideTabStrip::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_APPWORKSPACE));
  const bool vertical = !(m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM));
  LOGFONTW look{};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof look, &look);
  if (vertical) look.lfEscapement = look.lfOrientation = 2700;  // reads downwards
  HFONT font = ::CreateFontIndirectW(&look);
  // The old font is kept to be selected back at the end, because a font must not be deleted while
  // a DC still uses it.
  HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  for (int i = 0; i < GetTabCount(); ++i) {
    CRect tab = GetTabRect(i);
    dc.FillSolidRect(&tab, ::GetSysColor(COLOR_BTNFACE));
    dc.DrawEdge(&tab, EDGE_RAISED, BF_RECT);
    const std::wstring title = AfxWide(m_bars[static_cast<size_t>(i)]->GetTitle());
    CRect text = tab;
    // Text is clipped to this inner rectangle so that a long title stays on its tab. The clip is
    // dropped after each tab, as IntersectClipRect can only narrow it and the next tab would show
    // no text.
    text.DeflateRect(3, 3);
    ::IntersectClipRect(dc.m_hDC, text.left, text.top, text.right, text.bottom);
    // Text turned to read downwards extends to the left of its origin, so the origin lies near the
    // right side of the tab.
    if (vertical) {
      ::TextOutW(dc.m_hDC, text.right - 2, text.top, title.c_str(), static_cast<int>(title.size()));
    } else {
      ::TextOutW(dc.m_hDC, text.left, text.top, title.c_str(), static_cast<int>(title.size()));
    }
    ::SelectClipRgn(dc.m_hDC, nullptr);
  }
  ::SelectObject(dc.m_hDC, oldFont);
  ::DeleteObject(font);
}

void CAutoHideTabStrip::OnLButtonDown(UINT, CPoint point) {
  for (int i = 0; i < GetTabCount(); ++i) {
    if (GetTabRect(i).PtInRect(point)) {
      // RestoreBar removes the entry from m_bars, so the loop must end here.
      m_frame->RestoreBar(m_bars[static_cast<size_t>(i)]);
      return;
    }
  }
}
