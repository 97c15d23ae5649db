/*
 * Draws the strip and turns clicks into WM_COMMAND messages posted to the parent. A click does not
 * change a button's look: that happens only through SetActive(). Painting, hit testing and
 * tooltips all take their rectangles from ButtonRect(), which measures the loaded bitmaps, so
 * OnCreate() loads these before it adds the tips. A status text hides the caption until its timer
 * clears it.
 */
#include "VideoWndPanel.h"

namespace tolvakit {

namespace {
constexpr UINT_PTR kStatusTimer = 1;
constexpr int kButtonSize = 16;  // without the host's bitmap
constexpr int kGap = 2;
}  // namespace

BEGIN_MESSAGE_MAP(CVideoWndPanel, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CVideoWndPanel::CVideoWndPanel()
    : buttons_{{kCmdRecord, 151, 152, "Record", false},
               {kCmdSnapshot, 155, 156, "Snapshot", false},
               {kCmdSound, 147, 148, "Sound", false},
               {kCmdTalk, 149, 150, "Talk", false},
               {kCmdMotion, 153, 154, "Motion detection", false}} {}

CVideoWndPanel::~CVideoWndPanel() = default;

BOOL CVideoWndPanel::Create(CWnd* parent, const RECT& rect) {
  return CWnd::Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, rect, parent, kControlId);
}

int CVideoWndPanel::OnCreate(LPCREATESTRUCTA cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  for (int i = 0; i < kButtons; ++i) {
    bitmaps_[i][0].LoadBitmap(buttons_[i].normalBitmap);
    bitmaps_[i][1].LoadBitmap(buttons_[i].activeBitmap);
  }
  if (tip_.Create(this)) {
    for (int i = 0; i < kButtons; ++i) {
      const CRect rect = ButtonRect(buttons_[i].command);
      tip_.AddTool(this, buttons_[i].tip, &rect, buttons_[i].command);
    }
  }
  return 0;
}

// Adds up the widths from the left until it meets the command, as bitmaps may differ in width.
// With 16-pixel buttons the first spans x 2 to 18, the second starts at 20, and both have their
// top at (20 - 16) / 2 = 2.
CRect CVideoWndPanel::ButtonRect(UINT command) const {
  int x = kGap;
  for (int i = 0; i < kButtons; ++i) {
    BITMAP info{};
    int width = kButtonSize;
    int height = kButtonSize;
    // The normal bitmap gives the size for both states, so buttons do not shift when one turns
    // active.
    if (bitmaps_[i][0].GetSafeHandle() && bitmaps_[i][0].GetBitmap(&info)) {
      width = info.bmWidth;
      height = info.bmHeight;
    }
    const int top = (kHeight - height) / 2;
    if (buttons_[i].command == command) return CRect(x, top, x + width, top + height);
    x += width + kGap;
  }
  return CRect(0, 0, 0, 0);
}

int CVideoWndPanel::ButtonAt(CPoint point) const {
  for (int i = 0; i < kButtons; ++i)
    if (ButtonRect(buttons_[i].command).PtInRect(point)) return i;
  // The point is in a gap, on the text, or above or below a button.
  return -1;
}

void CVideoWndPanel::SetActive(UINT command, bool active) {
  for (Button& button : buttons_)
    if (button.command == command && button.active != active) {
      // Only a real change repaints, and only that button. Without a window the state is still
      // kept for the first paint.
      button.active = active;
      const CRect rect = ButtonRect(command);
      if (m_hWnd) InvalidateRect(&rect, FALSE);
    }
}

bool CVideoWndPanel::IsActive(UINT command) const {
  for (const Button& button : buttons_)
    if (button.command == command) return button.active;
  return false;
}

void CVideoWndPanel::SetCaption(const char* text) {
  caption_ = text ? text : "";
  if (m_hWnd) Invalidate(FALSE);
}

void CVideoWndPanel::SetStatusText(const char* text) {
  status_ = text ? text : "";
  if (!m_hWnd) return;
  // Setting a running timer again restarts it, so a new text gets its full time even when it
  // replaces another.
  SetTimer(kStatusTimer, kStatusMs);
  Invalidate(FALSE);
}

void CVideoWndPanel::OnTimer(UINT_PTR id) {
  if (id != kStatusTimer) return CWnd::OnTimer(id);
  // Windows timers repeat, so this one is ended after its first tick.
  KillTimer(kStatusTimer);
  status_.clear();
  Invalidate(FALSE);
}

BOOL CVideoWndPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CVideoWndPanel::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, kBackground);
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  int textLeft = kGap;
  for (int i = 0; i < kButtons; ++i) {
    const CRect rect = ButtonRect(buttons_[i].command);
    CBitmap& bitmap = bitmaps_[i][buttons_[i].active ? 1 : 0];
    if (bitmap.GetSafeHandle()) {
      CBitmap* old = memory.SelectObject(&bitmap);
      dc.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
      // The button's bitmap must be out of the memory DC before the next one is drawn or the DC is
      // deleted.
      memory.SelectObject(old);
    } else {
      dc.FillSolidRect(&rect, buttons_[i].active ? RGB(255, 200, 0) : RGB(200, 200, 200));
    }
    // After the last button this is where the text starts: with 16-pixel buttons it ends at 90, so
    // the text begins at 94.
    textLeft = rect.right + kGap * 2;
  }
  CRect text(textLeft, 0, client.right - kGap, client.bottom);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(255, 255, 255));
  // The caption is never overwritten by a status text, so it comes back once status_ is empty.
  const std::string& shown = status_.empty() ? caption_ : status_;
  dc.DrawText(shown.c_str(), static_cast<int>(shown.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CVideoWndPanel::OnLButtonDown(UINT, CPoint point) {
  const int button = ButtonAt(point);
  if (button >= 0 && GetParent()) GetParent()->PostMessage(WM_COMMAND, buttons_[button].command, 0);
}

void CVideoWndPanel::OnLButtonDblClk(UINT flags, CPoint point) {
  // Windows sends a double click in place of the second button-down, which would otherwise be lost
  // for the button.
  if (ButtonAt(point) >= 0) return OnLButtonDown(flags, point);  // a quick second click
  // Off the buttons, the parent gets a control notification: the control id in the low word, the
  // code in the high word and this window in lParam.
  if (GetParent())
    GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(kControlId, 5), reinterpret_cast<LPARAM>(m_hWnd));
}

void CVideoWndPanel::OnMouseMove(UINT flags, CPoint point) {
  ForwardToTip(WM_MOUSEMOVE, point);
  CWnd::OnMouseMove(flags, point);
}

void CVideoWndPanel::ForwardToTip(UINT message, CPoint point) {
  if (!tip_.GetSafeHwnd()) return;
  // The handler receives only the point, but the tooltip control needs a whole message, so one is
  // put together again.
  MSG msg{m_hWnd, message, 0, MAKELPARAM(point.x, point.y), static_cast<DWORD>(GetMessageTime()), {}};
  tip_.RelayEvent(&msg);
}

}  // namespace tolvakit
