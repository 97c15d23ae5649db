/*
 * Holds the camera views in display order and puts one page of them at a time into the cells of
 * the current layout. mode_, firstShown_ and selected_ are the shared state: keys, commands and
 * public calls change them, keep firstShown_ on the start of a page, and call Layout() to move or
 * hide the child windows when the page changes. Reports of the views and changes of mode or
 * selection leave through Notify() as posted messages. The window must exist before AddView() can
 * succeed, as the views are created as its children.
 */
#include "VideoWndFrame.h"

#include <algorithm>

#include "ICamera.h"
#include "RecordNames.h"
#include "SockTool.h"
#include "WallLayout.h"
#include "seams/Launcher.h"

namespace tolvakit {

BEGIN_MESSAGE_MAP(CVideoWndFrame, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
  ON_COMMAND_RANGE(kCmdLayoutFirst, kCmdLayoutFirst + kWallModes - 1, &CVideoWndFrame::OnLayoutCommand)
  ON_COMMAND(kCmdPreviousPage, &CVideoWndFrame::OnPreviousPage)
  ON_COMMAND(kCmdNextPage, &CVideoWndFrame::OnNextPage)
  ON_COMMAND(kCmdOpenRecordFolder, &CVideoWndFrame::OnOpenRecordFolder)
  ON_COMMAND(kCmdOpenSnapshotFolder, &CVideoWndFrame::OnOpenSnapshotFolder)
  ON_COMMAND(kCmdStartRecordSelected, &CVideoWndFrame::OnStartRecordSelected)
  ON_COMMAND(kCmdStopRecordSelected, &CVideoWndFrame::OnStopRecordSelected)
  ON_COMMAND(kCmdTogglePanels, &CVideoWndFrame::OnTogglePanels)
END_MESSAGE_MAP()

CVideoWndFrame::CVideoWndFrame() {
  // Talk is 16-bit mono PCM at 8000 samples a second.
  m_AudioInEx->SetFormat(8000, 1, 16);
}

CVideoWndFrame::~CVideoWndFrame() {
  // Destroyed here, while the members still live, because WM_DESTROY runs OnDestroy(), which uses
  // views_ and m_AudioInEx.
  if (m_hWnd) DestroyWindow();
  views_.clear();
  // Also covers an object whose window was never created, so that OnDestroy() has not run.
  m_AudioInEx->Stop();
}

BOOL CVideoWndFrame::Create(CWnd* parent, const RECT& rect, UINT id) {
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, rect, parent, id);
}

int CVideoWndFrame::OnCreate(LPCREATESTRUCTA cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CSockTool::InitWSASocket();  // the views' sessions need Winsock; counted, so harmless twice
  SetTimer(kCaptureTimer, 1000);
  return 0;
}

void CVideoWndFrame::OnDestroy() {
  KillTimer(kCaptureTimer);
  // A parent gets WM_DESTROY before its children are destroyed, so the views close while their
  // windows still exist.
  for (auto& view : views_) view->Close();
  m_AudioInEx->Stop();
  CWnd::OnDestroy();
}

CVideoWndEx* CVideoWndFrame::AddView() {
  if (!m_hWnd || ViewCount() >= kMostViews) return nullptr;
  auto view = std::make_unique<CVideoWndEx>();
  // The number given to the view is the count before it joins, so the first gets 0. SwapViews()
  // later changes its position, not this number.
  if (!view->Create(this, ViewCount(), CRect(0, 0, 16, 16))) return nullptr;
  view->ShowPanel(panelsShown_);
  views_.push_back(std::move(view));
  // selected_ is already 0 on an empty wall, so the first view only needs its mark.
  if (ViewCount() == 1) views_[0]->SetSelected(true);
  Layout();
  return views_.back().get();
}

CVideoWndEx* CVideoWndFrame::View(int position) const {
  return position >= 0 && position < ViewCount() ? views_[position].get() : nullptr;
}

int CVideoWndFrame::PositionOf(const CVideoWndEx* view) const {
  for (int i = 0; i < ViewCount(); ++i)
    if (views_[i].get() == view) return i;
  return -1;
}

// How many positions an up or down key moves. The two modes with a big view use the width of their
// grid; for the others n is the side of the square, so 25 views give 5.
int CVideoWndFrame::Columns() const {
  const int views = ViewsPerPage(mode_);
  if (views == 6) return 3;
  if (views == 8) return 4;
  int n = 1;
  while (n * n < views) ++n;
  return n;
}

void CVideoWndFrame::SetMode(int mode) {
  if (ViewsPerPage(mode) == 0) return;
  // Setting the current mode again must not overwrite previousMode_, or ToggleSingleView() would
  // lose the mode to go back to.
  if (mode != mode_) previousMode_ = mode_;
  mode_ = mode;
  // The selected view decides the page: with position 7 selected, a change to 4 views per page
  // shows positions 4 to 7.
  firstShown_ = FirstViewOfPage(mode_, selected_);
  Layout();
  // The second argument is the mode here, not the index of a view.
  Notify(eWndMsg_WindowModeChange, mode_);
}

void CVideoWndFrame::ShowPage(int firstPosition) {
  // With no views the upper bound below would be -1, under the lower one, which std::clamp does
  // not allow.
  if (ViewCount() == 0) return;
  const int clamped = std::clamp(firstPosition, 0, ViewCount() - 1);
  firstShown_ = FirstViewOfPage(mode_, clamped);
  // firstShown_ is already the new page, so Select() finds its position on it and leaves the
  // placing to the Layout() below.
  if (selected_ < firstShown_ || selected_ >= firstShown_ + ViewsPerPage(mode_)) Select(firstShown_);
  Layout();
}

void CVideoWndFrame::Select(int position) {
  if (!View(position)) return;
  if (View(selected_)) View(selected_)->SetSelected(false);
  const int before = selected_;
  selected_ = position;
  View(selected_)->SetSelected(true);
  // A selection outside the shown page turns to the page that holds it; within the page the
  // windows stay where they are.
  if (selected_ < firstShown_ || selected_ >= firstShown_ + ViewsPerPage(mode_)) {
    firstShown_ = FirstViewOfPage(mode_, selected_);
    Layout();
  }
  if (logPage_.GetSafeHwnd() && before != selected_) logPage_.ShowLines(View(selected_)->LogLines());
  if (before != selected_) Notify(eWndMsg_FocusChange, View(selected_)->Index());
  // The keys are handled by this window, so it takes the focus back from a view or any other
  // window.
  if (m_hWnd && GetFocus() != this) SetFocus();
}

void CVideoWndFrame::ToggleSingleView(int position) {
  if (!View(position)) return;
  // Selected first, because SetMode() takes the page from selected_.
  Select(position);
  // Mode 0 is the single view. From mode 3 the first call stores 3 and goes to 0, the next one
  // returns to 3.
  SetMode(ViewsPerPage(mode_) == 1 ? previousMode_ : 0);
}

void CVideoWndFrame::SwapViews(int a, int b) {
  if (!View(a) || !View(b) || a == b) return;
  std::swap(views_[a], views_[b]);
  // The selection follows the view, not the position, so no focus change is reported.
  if (selected_ == a)
    selected_ = b;
  else if (selected_ == b)
    selected_ = a;
  Layout();
}

void CVideoWndFrame::DropView(CVideoWndEx* view, POINT screenPoint) {
  const int from = PositionOf(view);
  // Only views on the shown page can be the target, since hidden ones keep old rectangles that may
  // lie under the point.
  for (int i = firstShown_; i < std::min(ViewCount(), firstShown_ + ViewsPerPage(mode_)); ++i) {
    CRect rect;
    views_[i]->GetWindowRect(&rect);
    if (i != from && rect.PtInRect(screenPoint)) {
      // A view that is not on the wall gives -1 for from, which SwapViews() turns down.
      SwapViews(from, i);
      return;
    }
  }
}

void CVideoWndFrame::ShowPanels(bool show) {
  panelsShown_ = show;
  for (auto& view : views_) view->ShowPanel(show);
}

void CVideoWndFrame::SetBorder(int pixels) {
  border_ = std::max(0, pixels);
  Layout();
}

void CVideoWndFrame::Layout() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  const std::vector<RECT> cells = LayoutCells(mode_, client, border_);
  const int perPage = ViewsPerPage(mode_);
  for (int i = 0; i < ViewCount(); ++i) {
    // With firstShown_ 4 and 4 views per page, positions 4 to 7 get cells 0 to 3; all others fall
    // outside and are hidden.
    const int cell = i - firstShown_;
    CVideoWndEx& view = *views_[i];
    if (cell >= 0 && cell < perPage && cell < static_cast<int>(cells.size())) {
      const RECT& r = cells[cell];
      // SWP_SHOWWINDOW brings back views hidden on an earlier page, and SWP_NOACTIVATE keeps the
      // placing from activating them.
      view.SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
      view.ShowWindow(SW_HIDE);
    }
  }
  Invalidate();
}

void CVideoWndFrame::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  Layout();
}

// OnPaint() fills the whole client area, so erasing first would only add flicker.
BOOL CVideoWndFrame::OnEraseBkgnd(CDC*) { return TRUE; }

void CVideoWndFrame::OnPaint() {
  // Only the gaps between the views and empty cells show: the views paint themselves.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // WS_CLIPCHILDREN, set in Create(), keeps this fill off the visible views.
  dc.FillSolidRect(&client, RGB(0x40, 0x40, 0x40));
}

void CVideoWndFrame::Notify(int code, int index) {
  // Posted, not sent, so the caller never waits for the receiver; without a notification window
  // the report is dropped.
  if (notifyWindow_) ::PostMessageW(notifyWindow_, kMsgViewNotify, static_cast<WPARAM>(code), index);
}

void CVideoWndFrame::OnViewNotify(CVideoWndEx* view, int code) { Notify(code, view->Index()); }

void CVideoWndFrame::OnViewLogLine(CVideoWndEx* view, const ViewLogLine& line) {
  // Lines of other views are not listed here; Select() fills the page from LogLines() when one of
  // them is chosen.
  if (logPage_.GetSafeHwnd() && view == SelectedView()) logPage_.AddLine(line);
}

BOOL CVideoWndFrame::CreateLogPage(CWnd* parent, const RECT& rect, UINT id) {
  if (!logPage_.Create(parent, rect, id)) return FALSE;
  // Select() refills the page only on a change, so the current selection's lines are put in now.
  if (SelectedView()) logPage_.ShowLines(SelectedView()->LogLines());
  return TRUE;
}

// --- Timer: a capture that nobody reads stops -------------------------------------------------
void CVideoWndFrame::OnTimer(UINT_PTR id) {
  if (id != kCaptureTimer) return CWnd::OnTimer(id);
  StopUnreadCapture();
}

void CVideoWndFrame::StopUnreadCapture() {
  if (!m_AudioInEx->Running()) return;
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 it is
  // 512 ms.
  if (GetTickCount() - m_AudioInEx->LastReadTick() < kUnreadCaptureMs) return;
  m_AudioInEx->Stop();
  if (CVideoWndEx* view = SelectedView()) view->AddLog(2, "stop the sound capture nobody read for 20 s");
}

// --- Keys and commands ------------------------------------------------------------------------
UINT CVideoWndFrame::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTALLKEYS; }

void CVideoWndFrame::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const int count = ViewCount();
  // Past this point count - 1 is a valid position, which the cases below rely on.
  if (count == 0) return CWnd::OnKeyDown(key, repeat, flags);
  switch (key) {
    case VK_LEFT:
      Select(std::max(0, selected_ - 1));
      break;
    case VK_RIGHT:
      Select(std::min(count - 1, selected_ + 1));
      break;
    case VK_UP:
      // A step off the top is ignored, not clamped: with 3 columns, position 1 would go to -2 and
      // stays.
      if (selected_ - Columns() >= 0) Select(selected_ - Columns());
      break;
    case VK_DOWN:
      // The step may cross a page: with 9 views per page, position 7 goes to 10 and Select() turns
      // to the page that starts at 9.
      if (selected_ + Columns() < count) Select(selected_ + Columns());
      break;
    case VK_PRIOR:
      OnPreviousPage();
      break;
    case VK_NEXT:
      OnNextPage();
      break;
    case VK_HOME:
      Select(0);
      break;
    case VK_END:
      Select(count - 1);
      break;
    case VK_ESCAPE:
    case VK_RETURN:
      Notify(eWndMsg_ExitFullScreen, SelectedView() ? SelectedView()->Index() : 0);
      break;
    default:
      CWnd::OnKeyDown(key, repeat, flags);
  }
}

// The message map lets through only 20000 to 20011, so the mode is 0 to 11; 20003 gives mode 3.
void CVideoWndFrame::OnLayoutCommand(UINT id) { SetMode(static_cast<int>(id - kCmdLayoutFirst)); }

void CVideoWndFrame::OnPreviousPage() {
  const int perPage = ViewsPerPage(mode_);
  ShowPage(firstShown_ >= perPage ? firstShown_ - perPage : 0);
}

void CVideoWndFrame::OnNextPage() {
  const int perPage = ViewsPerPage(mode_);
  // The last page may be partly filled: with 10 views by fours it starts at 8, and as 12 is not
  // below 10 the page stays.
  if (firstShown_ + perPage < ViewCount()) ShowPage(firstShown_ + perPage);
}

void CVideoWndFrame::OpenInExplorer(const std::string& folder) {
  seams::LaunchCommandLine(ExplorerCommand(folder).c_str(), SW_SHOWNORMAL);
}

void CVideoWndFrame::OnOpenRecordFolder() { OpenInExplorer(recordFolder_); }
void CVideoWndFrame::OnOpenSnapshotFolder() { OpenInExplorer(snapshotFolder_); }

void CVideoWndFrame::OnStartRecordSelected() {
  if (CVideoWndEx* view = SelectedView()) view->StartRecord(kRecordManual);
}

void CVideoWndFrame::OnStopRecordSelected() {
  if (CVideoWndEx* view = SelectedView()) view->StopRecord(true);
}

void CVideoWndFrame::OnTogglePanels() { ShowPanels(!panelsShown_); }

}  // namespace tolvakit
