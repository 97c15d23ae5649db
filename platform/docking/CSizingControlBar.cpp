/*
 * Gives a control bar a caption strip and a sizing edge, drawn and hit-tested in its non-client
 * area, and moves it between its dock site and a floating frame. m_floating switches between the
 * two states: while it is set, the bar is all client area and the floating frame supplies caption
 * and borders. m_dockedExtent is the size the frame reads through CalcFixedLayout, so a new value
 * takes effect with the site's next RecalcLayout. A mouse press starts a tracking mode that sizes
 * the bar on each move or floats it on release.
 */
#include "docking/CSizingControlBar.h"

#include <algorithm>
#include <cstdlib>

#include "mfc/gdi/CBrush.h"
#include "mfc/gdi/CDC.h"
#include "mfc/docview/CFrameWnd.h"
#include "mfc/gdi/CWindowDC.h"
#include "mfc/core/TextEdge.h"

namespace {

constexpr int kButtonSize = 14;
// For a top or bottom bar this still leaves 10 pixels of client height after the caption (18) and
// the edge (4).
constexpr int kMinimumExtent = 32;
// How far the caption must be dragged before the bar floats.
constexpr int kFloatDistance = 8;

}  // namespace

BEGIN_MESSAGE_MAP(CSizingControlBar, CControlBar)
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_NCHITTEST()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_WM_SHOWWINDOW()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSizingControlBar::CSizingControlBar() = default;
// The bar's window goes before its floating frame, whose child it may be, so no message of its
// last moments reaches a half-destroyed object.
CSizingControlBar::~CSizingControlBar() {
  if (m_hWnd) DestroyWindow();
  if (m_floatFrame.m_hWnd) m_floatFrame.DestroyWindow();
}

BOOL CSizingControlBar::Create(const char* title, CWnd* parent, CSize defaultSize, BOOL hasGripper, UINT id,
                               DWORD style) {
  m_title = title ? title : "";
  // Without a frame as parent there is no dock site: no layout is requested, and DockBar fails for
  // a floating bar.
  m_dockSite = parent && parent->IsFrameWnd() ? static_cast<CFrameWnd*>(parent) : nullptr;
  m_defaultSize = defaultSize;
  m_hasGripper = hasGripper;
  m_dwStyle = style & 0xFFFF;  // the CBRS_ bits of the low word
  if (!(m_dwStyle & CBRS_ALIGN_ANY)) m_dwStyle |= CBRS_ALIGN_LEFT;
  if (hasGripper) m_dwStyle |= CBRS_GRIPPER;
  // A left bar created with 270 x 550 takes 270, its width; a top bar would take 550.
  m_dockedExtent = IsHorizontal() ? defaultSize.cy : defaultSize.cx;
  // CBRS_GRIPPER lies in the high word, where the same bit is a window style (WS_DLGFRAME), so it
  // is masked out here and kept in m_dwStyle.
  const DWORD windowStyle = (style & 0xFFFF0000 & ~static_cast<DWORD>(CBRS_GRIPPER)) | WS_CHILD | WS_CLIPCHILDREN |
                            WS_CLIPSIBLINGS;
  if (!CreateEx(0, nullptr, m_title, windowStyle, CRect(CPoint(0, 0), defaultSize), parent, id)) return FALSE;
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

CSize CSizingControlBar::CalcFixedLayout(BOOL, BOOL horizontal) {
  return horizontal ? CSize(32767, m_dockedExtent) : CSize(m_dockedExtent, 32767);
}

void CSizingControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CSizingControlBar::SetDockedExtent(int extent) {
  // An extent of 10, or a negative one from a long drag, becomes 32.
  m_dockedExtent = std::max(extent, kMinimumExtent);
  RelayoutSite();
}

void CSizingControlBar::RelayoutSite() {
  // While floating, the new extent is just stored; DockBar lays the site out with it later.
  if (m_dockSite && m_dockSite->m_hWnd && !m_floating) m_dockSite->RecalcLayout();
}

// --- Floating and docking --------------------------------------------------------------------

BOOL CSizingControlBar::FloatBar(CPoint screenPoint) {
  if (!m_hWnd) return FALSE;
  if (m_floating) {
    m_floatFrame.SetWindowPos(nullptr, screenPoint.x, screenPoint.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
  }
  // Set before Open, because Open makes the bar recalculate its non-client area and OnNcCalcSize
  // must already see the floating state. It is put back if Open fails.
  m_floating = TRUE;
  if (!m_floatFrame.Open(this, screenPoint)) {
    m_floating = FALSE;
    return FALSE;
  }
  // The site closes the gap first; OnFloat comes last, so an override finds the frame open and
  // shown.
  if (m_dockSite && m_dockSite->m_hWnd) m_dockSite->RecalcLayout();
  OnFloat(&m_floatFrame);
  return TRUE;
}

BOOL CSizingControlBar::DockBar() {
  if (!m_floating) return TRUE;
  if (!m_dockSite || !m_dockSite->m_hWnd) return FALSE;
  // Cleared before the frame change below, so that OnNcCalcSize brings the caption strip and edge
  // back. The bar must return to the site before the floating frame is destroyed, since destroying
  // a window destroys its children too.
  m_floating = FALSE;
  ::SetParent(m_hWnd, m_dockSite->m_hWnd);
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // The floating frame is made anew for each floating, with a fresh system menu.
  m_floatFrame.DestroyWindow();
  m_dockSite->RecalcLayout();
  return TRUE;
}

void CSizingControlBar::OnFloat(CWnd*) {}

// A status other than 0 means that the message stems from the parent's change of state, not from a
// ShowWindow call, and the floating frame is then left alone.
void CSizingControlBar::OnShowWindow(BOOL show, UINT status) {
  Default();
  // Shown or hidden by the program (ShowControlBar): a floating bar takes its frame along.
  if (status == 0 && m_floating && m_floatFrame.m_hWnd) m_floatFrame.ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}

// --- Caption strip and edge ------------------------------------------------------------------

CRect CSizingControlBar::CaptionRect() const {
  CRect window;
  GetWindowRect(&window);
  // Coordinates count from the window's corner, and the sizing edge is left out. A left bar 270
  // wide gets a caption from 0 to 266; a bottom bar's caption starts 4 lower, beneath its edge. A
  // top bar has its edge below, so nothing shifts.
  CRect caption(0, 0, window.Width(), kCaptionHeight);
  if (m_dwStyle & CBRS_ALIGN_LEFT) caption.right -= kEdgeWidth;
  if (m_dwStyle & CBRS_ALIGN_RIGHT) caption.left += kEdgeWidth;
  if (m_dwStyle & CBRS_ALIGN_BOTTOM) caption.OffsetRect(0, kEdgeWidth);
  return caption;
}

CRect CSizingControlBar::ButtonRect(int fromRight) const {
  const CRect caption = CaptionRect();
  // Index 0 is the rightmost button. With a caption ending at 266, button 0 spans 250 to 264 and
  // button 1 spans 234 to 248, both 2 below the caption's top.
  const int right = caption.right - 2 - fromRight * (kButtonSize + 2);
  const int top = caption.top + (kCaptionHeight - kButtonSize) / 2;
  return CRect(right - kButtonSize, top, right, top + kButtonSize);
}

// The edge facing the views, opposite the dock edge. As a standard border code it also gets the
// system's sizing cursor, and OnNcLButtonDown compares against it to start sizing.
UINT CSizingControlBar::InnerEdgeHit() const {
  if (m_dwStyle & CBRS_ALIGN_LEFT) return HTRIGHT;
  if (m_dwStyle & CBRS_ALIGN_RIGHT) return HTLEFT;
  if (m_dwStyle & CBRS_ALIGN_TOP) return HTBOTTOM;
  return HTTOP;
}

void CSizingControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) {
  if (m_floating) return;
  // rgrc[0] arrives as the window rectangle and leaves as the client rectangle. A left bar of 270
  // x 400 with a gripper ends up with a client area of 266 x 382.
  RECT& client = params->rgrc[0];
  if (m_dwStyle & CBRS_ALIGN_LEFT) client.right -= kEdgeWidth;
  if (m_dwStyle & CBRS_ALIGN_RIGHT) client.left += kEdgeWidth;
  if (m_dwStyle & CBRS_ALIGN_TOP) client.bottom -= kEdgeWidth;
  if (m_dwStyle & CBRS_ALIGN_BOTTOM) client.top += kEdgeWidth;
  if (m_hasGripper) client.top += kCaptionHeight;
  // A window smaller than its strips gets an empty client area instead of an inverted one.
  if (client.bottom < client.top) client.bottom = client.top;
  if (client.right < client.left) client.right = client.left;
}

void CSizingControlBar::OnNcPaint() {
  if (m_floating) {
    Default();
    return;
  }
  CWindowDC dc(this);
  CRect window;
  GetWindowRect(&window);
  window.OffsetRect(-window.left, -window.top);
  CRect client;
  GetClientRect(&client);
  // Goes by way of screen coordinates to place the client area relative to the window's corner, as
  // a window DC needs. Excluding it keeps the fill below from painting over the bar's contents.
  ClientToScreen(&client);
  CRect screen;
  GetWindowRect(&screen);
  client.OffsetRect(-screen.left, -screen.top);
  dc.ExcludeClipRect(client.left, client.top, client.right, client.bottom);
  dc.FillSolidRect(&window, ::GetSysColor(COLOR_BTNFACE));
  CRect edge = window;
  dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
  if (m_hasGripper) DrawCaption(&dc);
}

void CSizingControlBar::DrawCaption(CDC* dc) {
  CRect caption = CaptionRect();
  caption.left += 2;
  caption.top += 2;
  caption.right -= 2;
  dc->FillSolidRect(&caption, ::GetSysColor(COLOR_INACTIVECAPTION));
  CRect text = caption;
  text.left += 4;
  // Stops the title 2 pixels before the leftmost button, whichever that is for this bar.
  text.right = ButtonRect(HasAutoHideButton() ? 1 : 0).left - 2;
  const std::wstring title = AfxWide(m_title);
  HGDIOBJ oldFont = ::SelectObject(dc->m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(::GetSysColor(COLOR_INACTIVECAPTIONTEXT));
  ::DrawTextW(dc->m_hDC, title.c_str(), static_cast<int>(title.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  ::SelectObject(dc->m_hDC, oldFont);
  CRect close = ButtonRect(0);
  ::DrawFrameControl(dc->m_hDC, &close, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT);
  if (HasAutoHideButton()) {
    // A pin: a head and a needle.
    CRect pin = ButtonRect(1);
    dc->FillSolidRect(&pin, ::GetSysColor(COLOR_BTNFACE));
    CRect head(pin.left + 4, pin.top + 3, pin.right - 4, pin.top + 8);
    dc->FrameRect(&head, CBrush::FromHandle(::GetSysColorBrush(COLOR_BTNTEXT)));
    dc->FillSolidRect(pin.left + pin.Width() / 2, head.bottom, 1, 4, ::GetSysColor(COLOR_BTNTEXT));
  }
}

LRESULT CSizingControlBar::OnNcHitTest(CPoint point) {
  CRect window;
  GetWindowRect(&window);
  if (!window.PtInRect(point)) return HTNOWHERE;
  if (m_floating) return HTCLIENT;
  const CPoint at(point.x - window.left, point.y - window.top);
  // Starts as the whole window and is cut to a strip 4 pixels thick on the inner side: for a left
  // bar 270 wide, 266 to 270.
  CRect edge(0, 0, window.Width(), window.Height());
  if (m_dwStyle & CBRS_ALIGN_LEFT) edge.left = edge.right - kEdgeWidth;
  if (m_dwStyle & CBRS_ALIGN_RIGHT) edge.right = kEdgeWidth;
  if (m_dwStyle & CBRS_ALIGN_TOP) edge.top = edge.bottom - kEdgeWidth;
  if (m_dwStyle & CBRS_ALIGN_BOTTOM) edge.bottom = kEdgeWidth;
  if (edge.PtInRect(at)) return InnerEdgeHit();
  if (m_hasGripper && CaptionRect().PtInRect(at)) {
    // The buttons lie inside the caption, so they are tested before it.
    if (ButtonRect(0).PtInRect(at)) return HTCLOSE;
    if (HasAutoHideButton() && ButtonRect(1).PtInRect(at)) return kHitAutoHide;
    return HTCAPTION;
  }
  return HTCLIENT;
}

void CSizingControlBar::OnNcLButtonDown(UINT hitTest, CPoint point) {
  if (hitTest == kHitAutoHide) {
    OnAutoHideButton();
  } else if (hitTest == HTCLOSE) {
    if (m_dockSite) {
      // Hiding through the frame also lets the views take the room back.
      m_dockSite->ShowControlBar(this, FALSE, FALSE);
    } else {
      ShowWindow(SW_HIDE);
    }
  } else if (hitTest == HTCAPTION || hitTest == InnerEdgeHit()) {
    m_tracking = hitTest == HTCAPTION ? Tracking::Dragging : Tracking::Sizing;
    // Start point and start extent stay fixed for the whole drag, and each move is measured from
    // them. Limiting the extent on one move therefore causes no drift in later ones. Capture keeps
    // the mouse messages coming when the pointer leaves the bar.
    m_trackStart = point;
    m_trackStartExtent = m_dockedExtent;
    SetCapture();
  } else {
    Default();
  }
}

void CSizingControlBar::OnNcLButtonDblClk(UINT hitTest, CPoint) {
  if (hitTest != HTCAPTION) {
    Default();
    return;
  }
  if (m_floating) {
    DockBar();
  } else {
    CRect window;
    GetWindowRect(&window);
    FloatBar(CPoint(window.left + 20, window.top + 20));
  }
}

void CSizingControlBar::OnMouseMove(UINT flags, CPoint point) {
  // Dragging the caption changes nothing until the button is released.
  if (m_tracking != Tracking::Sizing) {
    Default();
    return;
  }
  // Screen coordinates are needed because resizing a right or bottom bar moves its own client
  // origin.
  ClientToScreen(&point);
  int delta = 0;
  // Moving away from the dock edge counts as growth. A left bar of 270 dragged 50 to the right
  // becomes 320; a right bar grows when the pointer moves left.
  if (m_dwStyle & CBRS_ALIGN_LEFT) delta = point.x - m_trackStart.x;
  if (m_dwStyle & CBRS_ALIGN_RIGHT) delta = m_trackStart.x - point.x;
  if (m_dwStyle & CBRS_ALIGN_TOP) delta = point.y - m_trackStart.y;
  if (m_dwStyle & CBRS_ALIGN_BOTTOM) delta = m_trackStart.y - point.y;
  (void)flags;
  SetDockedExtent(m_trackStartExtent + delta);
}

void CSizingControlBar::OnLButtonUp(UINT, CPoint point) {
  // Copied first, because the mode is reset here and again by OnCaptureChanged when the capture is
  // released.
  const Tracking tracking = m_tracking;
  m_tracking = Tracking::None;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (tracking != Tracking::Dragging) return;
  ClientToScreen(&point);
  // The two distances are added: 5 across and 3 down make 8 and do not float the bar, 5 and 4 do.
  // The release point becomes the floating frame's corner.
  if (std::abs(point.x - m_trackStart.x) + std::abs(point.y - m_trackStart.y) > kFloatDistance) FloatBar(point);
}

// If another window takes the capture, a caption drag is dropped without floating, while a sizing
// drag keeps the extent reached so far.
void CSizingControlBar::OnCaptureChanged(CWnd*) { m_tracking = Tracking::None; }

BOOL CSizingControlBar::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  // TRUE tells the system that the background is done.
  return TRUE;
}
