/*
 * Runs the video wall: it owns a fixed array of panes, lays the first m_paneCount of them out in
 * cells, and turns mouse, menu, timer and drop input into calls on single panes. Panes live from
 * OnCreate to OnDestroy, and most methods index the array without a null check, so they need that
 * span. Files open asynchronously; the panes' results come back as window messages and are matched
 * to a live pane before use. A change of size, order or screen sets g_layoutDirty, and the next
 * SetLayout does the moving. What to play comes from the record list pane, by file or by device as
 * g_byFile says, and the state goes out to the control pane.
 */
#include "views/QivPlayerView.h"

#include <shellapi.h>
#include <windowsx.h>
#undef SubclassWindow
#undef CopyRgn

#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/FolderChooser.h"
#include "app/FullScreen.h"
#include "app/MainFrame.h"
#include "app/PlayerGlobals.h"
#include "app/PlayerLang.h"
#include "playback/PaneMessages.h"
#include "playback/PaneOpenJob.h"
#include "playback/PlayPane.h"
#include "res/Resource.h"
#include "views/PlayCtrlView.h"
#include "views/PlayListView.h"
#include "views/WallGeometry.h"

IMPLEMENT_DYNCREATE(CQivPlayerView, CFormView)

BEGIN_MESSAGE_MAP(CQivPlayerView, CFormView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_DROPFILES()
  ON_MESSAGE(WM_DISPLAYCHANGE, &CQivPlayerView::OnDisplayChange)
  ON_MESSAGE(WM_PANE_OPENED, &CQivPlayerView::OnPaneOpened)
  ON_MESSAGE(WM_PANE_SDK_END, &CQivPlayerView::OnPaneSdkEnd)
  ON_MESSAGE(WM_PANE_PLAYER_END, &CQivPlayerView::OnPanePlayerEnd)
  ON_COMMAND(ID_PANE_STOP, &CQivPlayerView::OnPaneStop)
  ON_COMMAND(ID_PANE_PAUSE, &CQivPlayerView::OnPanePause)
  ON_COMMAND(ID_PANE_SNAPSHOT, &CQivPlayerView::OnPaneSnapshot)
  ON_COMMAND(ID_PANE_STRETCH, &CQivPlayerView::OnPaneStretch)
END_MESSAGE_MAP()

namespace {

// Height of the strip that slides in at the bottom of the full screen. It is separate from
// kRestoredControlRows, which sizes the same splitter row once the frame is back to normal.
constexpr int kControlRowHeight = 110;
constexpr int kTitleRowHeight = 22;
constexpr int kListColumnWidth = 240;
constexpr int kRestoredControlRows = 120;
constexpr int kMostDroppedFiles = 64;
constexpr const char* kEmptyTime = "00:00:00/00:00:00";
// How long closing the wall waits, all panes together, for opens that still run (a file whose
// reading stalls); past it each such open closes its file itself when it ends.
constexpr DWORD kOpenThreadsCloseMs = 2000;

// A pane whose open is still running counts as occupied, because m_open alone would let a second
// file be started in it.
bool HasFile(const CPlayPane* pane) { return pane && (pane->m_open || pane->IsOpening()); }

// Compares the last three bytes, case included: "cam1.avi" passes and "cam1.AVI" does not. The
// length test keeps the pointer from starting before a name shorter than three bytes.
bool EndsWithLowerAvi(const CString& name) {
  const int length = name.GetLength();
  return length >= 3 && std::strcmp(static_cast<const char*>(name) + length - 3, "avi") == 0;
}

}  // namespace

CQivPlayerView::CQivPlayerView() : CFormView(IDD_QIVPLAYER_FORM) {}

// After a normal OnDestroy the entries are already null and this loop does nothing; it frees the
// panes when the view goes away without that message.
CQivPlayerView::~CQivPlayerView() {
  for (int i = kPaneCount - 1; i >= 0; --i) {
    delete m_panes[i];
    m_panes[i] = nullptr;
  }
}

BOOL CQivPlayerView::PreCreateWindow(CREATESTRUCTA& cs) {
  // With the children clipped, filling the wall black does not paint over the video windows inside
  // it.
  cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  return CFormView::PreCreateWindow(cs);
}

int CQivPlayerView::OnCreate(LPCREATESTRUCTA cs) {
  if (CFormView::OnCreate(cs) == -1) return -1;
  m_arrow = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  m_no = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32648));     // IDC_NO
  m_swap = AfxGetApp()->LoadCursor(IDC_CURSOR_SWAP);
  m_drop = AfxGetApp()->LoadCursor(IDC_CURSOR_DROP);
  for (int i = 0; i < kPaneCount; ++i) {
    m_panes[i] = new CPlayPane(this);
    m_panes[i]->m_number = i + 1;
    m_panes[i]->CreateVideoWindow();
  }
  // The notices need a window to be posted to, so this waits until the window and its panes exist;
  // OnDestroy takes it back before the panes are deleted.
  SetSdkEndNoticeWindow(m_hWnd);
  return 0;
}

// The order matters. m_destroyed silences OnPaint first, then the timer and the SDK notices stop,
// and the open threads are waited for before the panes they work for are deleted.
void CQivPlayerView::OnDestroy() {
  CFormView::OnDestroy();
  m_destroyed = 1;
  KillTimer(kRefreshTimer);
  SetSdkEndNoticeWindow(nullptr);
  // The threads of all panes go into one list so that they share a single limit of 2000 ms;
  // waiting pane by pane would multiply it. Sent messages are served meanwhile, so a thread
  // blocked in a send to this window can finish.
  std::vector<HANDLE> opens;
  for (CPlayPane* pane : m_panes) {
    if (pane) pane->AddOpenThreads(&opens);
  }
  WaitAllServingSentMessages(opens, kOpenThreadsCloseMs);
  for (int i = kPaneCount - 1; i >= 0; --i) {
    delete m_panes[i];
    m_panes[i] = nullptr;
  }
}

void CQivPlayerView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
  SetTimer(kRefreshTimer, 1000, nullptr);
  // The count is set here already, so SetLayout(4) would see no change and return at once; the
  // dirty flag makes it do the first layout.
  m_paneCount = 4;
  g_layoutDirty = 1;
  SetLayout(4);
}

CPlayPane* CQivPlayerView::GetPane(int index) const {
  return index >= 0 && index < kPaneCount ? m_panes[index] : nullptr;
}

CMainFrame* CQivPlayerView::Frame() const { return dynamic_cast<CMainFrame*>(GetParentFrame()); }

CPlayCtrlView* CQivPlayerView::Controls() const {
  CMainFrame* frame = Frame();
  return frame ? frame->GetPlayControls() : nullptr;
}

CPlayListView* CQivPlayerView::List() const {
  CMainFrame* frame = Frame();
  return frame ? frame->GetPlayList() : nullptr;
}

// Turns the pointer value carried by a message back into a pane by comparing it with the live
// ones, never dereferencing it. A late message for a deleted pane, or a zero value, therefore
// yields null and is dropped by the callers.
CPlayPane* CQivPlayerView::PaneOf(WPARAM value) const {
  for (CPlayPane* pane : m_panes) {
    if (pane && reinterpret_cast<WPARAM>(pane) == value) return pane;
  }
  return nullptr;
}

// There is no separate flag for this: the wall counts as full screen while g_fullScreenRect is not
// empty, which is the rectangle handed to MakeFrameFullScreen and RestoreFrame.
bool CQivPlayerView::IsFullScreen() const { return !::IsRectEmpty(&g_fullScreenRect); }

void CQivPlayerView::SetPlayLook(int look) {
  if (CPlayCtrlView* controls = Controls()) controls->SetPlayButtonLook(look);
}

// --- Layout and painting -----------------------------------------------------------------------

void CQivPlayerView::SetLayout(int count) {
  // Callers that keep the count but need the panes moved, as after a swap or a display change,
  // must set g_layoutDirty first or nothing happens.
  if (count == m_paneCount && !g_layoutDirty) return;
  // Clamped to 1..kPaneCount, since the count bounds the loops over m_panes: 0 becomes 1.
  m_paneCount = count < 1 ? 1 : (count > kPaneCount ? kPaneCount : count);
  CRect client;
  GetClientRect(&client);
  {
    CClientDC dc(this);
    dc.FillSolidRect(&client, RGB(0, 0, 0));
  }
  // All panes get an empty rectangle first, so those beyond the new count, say panes 4 and up when
  // going from 9 to 4, do not stay on the wall.
  for (CPlayPane* pane : m_panes) {
    if (pane) pane->PlaceVideo(CRect());
  }
  m_cells = wall::Cells(client, m_paneCount);
  for (int i = 0; i < m_paneCount; ++i) {
    // The number follows the position, not the pane, so two swapped panes exchange their numbers
    // here.
    m_panes[i]->m_number = i + 1;
    m_panes[i]->PlaceVideo(m_cells[i]);
  }
  InvalidateRect(nullptr, TRUE);
  g_layoutDirty = 0;
}

void CQivPlayerView::HideAllPanes() {
  // Makes the next OnPaint fill the client area black and draw no pane, which wipes what the
  // hidden panes left behind.
  m_eraseOnce = 1;
  for (CPlayPane* pane : m_panes) {
    if (pane) pane->PlaceVideo(CRect());
  }
  Invalidate();
}

void CQivPlayerView::OnPaint() {
  // Constructed before the early return on purpose: it validates the update region, without which
  // Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (m_destroyed) return;
  if (m_eraseOnce) {
    m_eraseOnce = 0;
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(0, 0, 0));
    return;
  }
  for (int i = 0; i < m_paneCount; ++i) {
    if (m_panes[i] && m_panes[i]->m_videoHandle) m_panes[i]->Draw(&dc);
  }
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

void CQivPlayerView::OnSize(UINT type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
  // Only marks the layout as stale; the cells move at the next SetLayout. A zero size, as when
  // minimised, is ignored so that no layout is computed for an empty area.
  if (cx > 0 && cy > 0) g_layoutDirty = 1;
  UpdateWindow();
  Invalidate(TRUE);
}

LRESULT CQivPlayerView::OnDisplayChange(WPARAM, LPARAM) {
  g_layoutDirty = 1;
  SetLayout(m_paneCount);
  return 0;
}

// --- Notices of the panes' threads and engines -------------------------------------------------

LRESULT CQivPlayerView::OnPaneOpened(WPARAM pane, LPARAM generation) {
  if (CPlayPane* found = PaneOf(pane)) found->OnOpenFinished(generation);
  return 0;
}

// This notice names no pane, so the owner is found by its generation. Zero is refused outright, so
// it cannot match a pane whose current generation is zero.
LRESULT CQivPlayerView::OnPaneSdkEnd(WPARAM, LPARAM generation) {
  for (CPlayPane* pane : m_panes) {
    if (pane && generation != 0 && pane->CurrentGeneration() == generation) pane->OnSdkEnded(generation);
  }
  return 0;
}

LRESULT CQivPlayerView::OnPanePlayerEnd(WPARAM pane, LPARAM generation) {
  if (CPlayPane* found = PaneOf(pane)) found->OnPlayerEnded(generation);
  return 0;
}

// --- Mouse ---------------------------------------------------------------------------------------

int CQivPlayerView::HitTest(CPoint point) const {
  for (int i = 0; i < m_paneCount; ++i) {
    if (m_panes[i] && m_panes[i]->m_cell.PtInRect(point)) return i;
  }
  return -1;
}

// Moves the selection mark and redraws only the panes whose mark is set or cleared. Without a hit
// the marks go but m_selected keeps its index, so the methods that act on the selected pane still
// have one.
int CQivPlayerView::SelectAt(CPoint point) {
  int hit = -1;
  CClientDC dc(this);
  for (int i = 0; i < m_paneCount; ++i) {
    CPlayPane* pane = m_panes[i];
    if (pane->m_cell.PtInRect(point)) {
      m_selected = i;
      pane->m_selected = 1;
      pane->DrawSelection(&dc);
      hit = i;
    } else if (pane->m_selected) {
      pane->m_selected = 0;
      pane->DrawSelection(&dc);
    }
  }
  return hit;
}

void CQivPlayerView::ShowSelectedState() {
  CPlayCtrlView* controls = Controls();
  if (!controls) return;
  CPlayPane* pane = m_panes[m_selected];
  // Look 2 stands for a pane that is playing and not paused, look 1 for any other state.
  controls->SetPlayButtonLook(pane->m_playing && !pane->m_paused ? 2 : 1);
  controls->SetFileLabel(pane->m_path);
}

void CQivPlayerView::HandleLeftDown(CPoint point) {
  const int hit = HitTest(point);
  if (hit < 0) return;
  CRect client;
  GetClientRect(&client);
  if (!IsFullScreen() && point.x >= client.left && point.x <= client.right &&
      point.y >= client.top && point.y <= client.bottom) {
    if (SelectAt(point) >= 0) {
      ShowSelectedState();
    } else if (CPlayCtrlView* controls = Controls()) {
      controls->SetFileLabel("");
    }
  }
  // Only a pane with a file can be dragged. The start time lets HandleMouseMove tell a click from
  // a drag.
  if (HasFile(m_panes[hit])) {
    m_dragSource = static_cast<short>(hit);
    m_dragSourcePane = m_panes[hit];
    m_dragStart = ::GetTickCount();
  }
}

// Sets m_dragMode, which OnSetCursor shows and HandleLeftUp acts on: 0 nothing yet, 1 swap two
// panes, 2 drop a list item, -1 not allowed here. In full screen it also opens and closes the
// control strip.
void CQivPlayerView::HandleMouseMove(CPoint point) {
  const int hit = HitTest(point);
  if (m_dragSourcePane) {
    m_dragTarget = static_cast<short>(hit);
    m_dragTargetPane = hit >= 0 ? m_panes[hit] : nullptr;
    // Until kSwapDelayMs has passed the mode stays 0, so a short click with a slightly moving
    // mouse swaps nothing.
    if (::GetTickCount() - m_dragStart < kSwapDelayMs) {
      m_dragMode = 0;
    } else if (m_dragTargetPane && m_dragSource >= 0 && m_dragTarget >= 0 &&
               m_dragSourcePane != m_dragTargetPane) {
      m_dragMode = 1;
    } else {
      m_dragMode = -1;
    }
  } else if (CPlayListView* list = List(); list && list->m_dragState == -1) {
    if (hit < 0) return;
    // A list item may be dropped only on a free pane; one that is open or still opening shows the
    // refusing cursor.
    m_dragMode = HasFile(m_panes[hit]) ? -1 : 2;
  }
  if (!IsFullScreen()) return;
  CMainFrame* frame = Frame();
  CPlayCtrlView* controls = Controls();
  if (!frame || !controls) return;
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  // On a screen 1080 pixels high the strip covers y from 970 up to, but not including, 1080.
  const CRect band(0, screenHeight - kControlRowHeight, screenWidth, screenHeight);
  if (band.PtInRect(point)) {
    frame->m_innerSplitter.SetRowInfo(0, screenHeight - kControlRowHeight, 0);
    frame->m_innerSplitter.SetRowInfo(1, kControlRowHeight, 0);
    frame->m_innerSplitter.RecalcLayout();
    controls->ShowControls(FALSE);
    m_controlBarShown = 1;
  } else if (m_controlBarShown) {
    frame->m_innerSplitter.SetRowInfo(0, screenHeight, 0);
    frame->m_innerSplitter.SetRowInfo(1, 0, 0);
    frame->m_innerSplitter.RecalcLayout();
    controls->ShowControls(TRUE);
    m_controlBarShown = 0;
  }
}

BOOL CQivPlayerView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (hitTest != HTCLIENT) return CFormView::OnSetCursor(window, hitTest, message);
  switch (m_dragMode) {
    case -1: ::SetCursor(m_no); break;
    case 1: ::SetCursor(m_swap); break;
    case 2: ::SetCursor(m_drop); break;
    default: ::SetCursor(m_arrow); break;
  }
  // TRUE ends the handling here; otherwise the default handling could put another cursor in place
  // of the one just set.
  return TRUE;
}

// Finishes either kind of drag according to the mode of the last mouse move. The list's drag state
// and the wall's are cleared whatever happened, so a release outside the panes cancels the drag.
void CQivPlayerView::HandleLeftUp(CPoint point) {
  const int hit = HitTest(point);
  CPlayListView* list = List();
  if (m_dragMode == 1 && hit >= 0 && m_dragSourcePane && m_dragTargetPane && m_dragSource >= 0 &&
      m_dragTarget >= 0 && m_dragSourcePane != m_dragTargetPane) {
    // Only the array entries change places; SetLayout then gives each pane its new cell and
    // number. The count is unchanged, hence the dirty flag.
    std::swap(m_panes[m_dragSource], m_panes[m_dragTarget]);
    g_layoutDirty = 1;
    SetLayout(m_paneCount);
    Invalidate();
  } else if (m_dragMode == 2 && hit >= 0 && list) {
    PlayDropped(hit, list->m_dragText);
    list->m_dragText.Empty();
    SetPlayLook(2);
    m_dragMode = 0;
    ::SetCursor(m_arrow);
  }
  if (list) list->m_dragState = 0;
  ClearDrag();
}

void CQivPlayerView::ClearDrag() {
  m_dragSource = -1;
  m_dragTarget = -1;
  m_dragSourcePane = nullptr;
  m_dragTargetPane = nullptr;
  m_dragMode = 0;
}

void CQivPlayerView::HandleRightDown(CPoint point) {
  CRect client;
  GetClientRect(&client);
  if (!IsFullScreen() && point.x >= client.left && point.x <= client.right &&
      point.y >= client.top && point.y <= client.bottom) {
    if (SelectAt(point) >= 0) ShowSelectedState();
  }
  ShowPaneMenu(point);
}

void CQivPlayerView::OnLButtonDown(UINT, CPoint point) { HandleLeftDown(point); }
void CQivPlayerView::OnLButtonUp(UINT, CPoint point) { HandleLeftUp(point); }
void CQivPlayerView::OnMouseMove(UINT, CPoint point) { HandleMouseMove(point); }
void CQivPlayerView::OnRButtonDown(UINT, CPoint point) { HandleRightDown(point); }
void CQivPlayerView::OnLButtonDblClk(UINT, CPoint point) { ToggleFullScreen(point); }

// Clicks on the panes' video (and the renderer windows inside it) reach the wall too.
BOOL CQivPlayerView::PreTranslateMessage(MSG* msg) {
  // True only for windows below the wall. Messages to the wall itself go through the message map,
  // so handling them here as well would run each action twice.
  const bool inside = msg->hwnd && msg->hwnd != m_hWnd && ::IsChild(m_hWnd, msg->hwnd);
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && (inside || msg->hwnd == m_hWnd)) {
    if (IsFullScreen()) {
      // A key press carries no usable point, so the cursor position stands in for the double-click
      // that ToggleFullScreen expects.
      CPoint cursor;
      ::GetCursorPos(&cursor);
      ScreenToClient(&cursor);
      ToggleFullScreen(cursor);
      return TRUE;
    }
    return CFormView::PreTranslateMessage(msg);
  }
  if (!inside) return CFormView::PreTranslateMessage(msg);
  // The coordinates belong to the child window and are mapped to the wall before any hit test.
  // Right click and double-click end here, while left button and move messages also go on to the
  // child.
  CPoint point(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
  ::MapWindowPoints(msg->hwnd, m_hWnd, &point, 1);
  switch (msg->message) {
    case WM_LBUTTONDOWN: HandleLeftDown(point); break;
    case WM_LBUTTONUP: HandleLeftUp(point); break;
    case WM_MOUSEMOVE: HandleMouseMove(point); break;
    case WM_RBUTTONDOWN: HandleRightDown(point); return TRUE;
    case WM_LBUTTONDBLCLK: ToggleFullScreen(point); return TRUE;
    default: break;
  }
  return CFormView::PreTranslateMessage(msg);
}

// --- Full screen ---------------------------------------------------------------------------------

void CQivPlayerView::ToggleFullScreen(CPoint point) {
  const int hit = HitTest(point);
  if (hit < 0) return;
  CMainFrame* frame = Frame();
  if (!frame) return;
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  if (!IsFullScreen()) {
    for (int i = 0; i < m_paneCount; ++i) m_panes[i]->PlaceVideo(CRect());
    frame->m_fullScreen = 1;
    CRect frameRect;
    frame->GetWindowRect(&frameRect);
    // Must be read before the frame grows, because leaving full screen computes the splitter sizes
    // from it.
    m_savedWidth = frameRect.Width();
    m_savedHeight = frameRect.Height();
    frame->m_outerSplitter.SetRowInfo(0, 0, 0);
    frame->m_outerSplitter.SetRowInfo(1, screenHeight, 0);
    frame->m_outerSplitter.RecalcLayout();
    frame->m_middleSplitter.SetColumnInfo(0, screenWidth, 0);
    frame->m_middleSplitter.SetColumnInfo(1, 0, 0);
    frame->m_middleSplitter.RecalcLayout();
    frame->m_innerSplitter.SetRowInfo(0, screenHeight, 0);
    frame->m_innerSplitter.SetRowInfo(1, 0, 0);
    frame->m_innerSplitter.RecalcLayout();
    MakeFrameFullScreen(g_fullScreenRect, frame, this);
  } else {
    // With a saved frame of 1200 by 800 the outer rows become 22 and 778, the wall column 960 with
    // 240 left for the list, and the inner rows 680 and 120.
    frame->m_outerSplitter.SetRowInfo(0, kTitleRowHeight, kTitleRowHeight);
    frame->m_outerSplitter.SetRowInfo(1, m_savedHeight - kTitleRowHeight, 0);
    frame->m_outerSplitter.RecalcLayout();
    frame->m_middleSplitter.SetColumnInfo(0, m_savedWidth - kListColumnWidth, 0);
    frame->m_middleSplitter.RecalcLayout();
    frame->m_innerSplitter.SetRowInfo(0, m_savedHeight - kRestoredControlRows, 0);
    frame->m_innerSplitter.SetRowInfo(1, kRestoredControlRows, 0);
    frame->m_innerSplitter.RecalcLayout();
    RestoreFrame(g_fullScreenRect, frame);
    frame->m_fullScreen = 0;
    // The strip may still be open when full screen ends; its flag is reset so that the next full
    // screen starts with it closed.
    if (m_controlBarShown) {
      if (CPlayCtrlView* controls = Controls()) controls->ShowControls(TRUE);
      m_controlBarShown = 0;
    }
  }
  if (m_zoomed < 0) {
    // The others are hidden first, so that only the zoomed pane remains on the screen.
    HideAllPanes();
    m_zoomed = hit;
    m_panes[hit]->SetFullScreen(true);
  } else if (m_zoomed == hit) {
    // Back to the grid: the count has not changed, so the dirty flag is needed to bring the hidden
    // panes back to their cells.
    g_layoutDirty = 1;
    SetLayout(m_paneCount);
    m_zoomed = -1;
    m_panes[hit]->SetFullScreen(false);
  } else {
    m_zoomed = hit;
    m_panes[hit]->SetFullScreen(true);
  }
}

// --- The pane menu -------------------------------------------------------------------------------

void CQivPlayerView::PreparePaneMenu(const CPlayPane& pane, CMenu& popup) {
  const struct {
    UINT id;
    const char* key;
  } texts[] = {{ID_PANE_STOP, "#0003"},
               {ID_PANE_PAUSE, pane.m_paused ? "#0000" : "#0002"},
               {ID_PANE_SNAPSHOT, "#0024"},
               {ID_PANE_STRETCH, "#0025"}};
  for (const auto& item : texts) {
    popup.ModifyMenu(item.id, MF_BYCOMMAND | MF_STRING, item.id, g_playerLang.GetText(item.key));
  }
  if (pane.m_fullScreen) {
    popup.EnableMenuItem(ID_PANE_SNAPSHOT, MF_BYCOMMAND | MF_GRAYED);
    popup.EnableMenuItem(ID_PANE_STRETCH, MF_BYCOMMAND | MF_GRAYED);
  } else if (pane.m_stretch) {
    popup.CheckMenuItem(ID_PANE_STRETCH, MF_BYCOMMAND | MF_CHECKED);
  }
}

void CQivPlayerView::ShowPaneMenu(CPoint point) {
  const int hit = HitTest(point);
  if (hit < 0 || !HasFile(m_panes[hit])) return;
  // Remembered in a member because the chosen command arrives as a separate WM_COMMAND after the
  // menu has closed. The commands act on this pane, whichever one is selected.
  m_menuPane = m_panes[hit];
  CMenu menu;
  if (!menu.LoadMenu(IDR_PANE_MENU)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  PreparePaneMenu(*m_menuPane, *popup);
  ClientToScreen(&point);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, point.x, point.y, this);
}

void CQivPlayerView::OnPaneStop() {
  // Confirms that the remembered pointer is still one of the wall's panes before it is used; this
  // also covers null. The other menu commands do the same.
  if (!PaneOf(reinterpret_cast<WPARAM>(m_menuPane))) return;
  m_menuPane->Stop();
  SetPlayLook(1);
}

void CQivPlayerView::OnPanePause() {
  if (!PaneOf(reinterpret_cast<WPARAM>(m_menuPane))) return;
  if (m_menuPane->m_paused) {
    m_menuPane->Play();
    SetPlayLook(2);
  } else {
    m_menuPane->Pause();
    SetPlayLook(1);
  }
}

void CQivPlayerView::OnPaneSnapshot() {
  if (!PaneOf(reinterpret_cast<WPARAM>(m_menuPane))) return;
  // The folder chooser runs its own message loop, so the pane is held in a local in case
  // m_menuPane changes meanwhile. Pausing keeps the wanted picture in place, and playing goes on
  // afterwards even if the chooser was cancelled.
  CPlayPane* pane = m_menuPane;
  pane->Pause();
  CString folder;
  if (ChooseFolder(m_hWnd, "请选择保存目录", &folder)) {
    char stamp[32];
    const time_t now = ::time(nullptr);
    struct tm local = {};
    localtime_s(&local, &now);
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    const CString path = wall::SnapshotPath(folder, stamp);
    // The picture comes from the decoder where the engine keeps one; where it is read off the
    // screen instead, the chooser that lay over the pane must be gone from there first.
    pane->RepaintVideo();
    if (!path.IsEmpty()) pane->Snapshot(path);
  }
  pane->Play();
}

void CQivPlayerView::OnPaneStretch() {
  if (!PaneOf(reinterpret_cast<WPARAM>(m_menuPane))) return;
  m_menuPane->m_stretch = !m_menuPane->m_stretch;
  // Placing the pane in its unchanged cell makes the new stretch setting take effect.
  m_menuPane->PlaceVideo(m_menuPane->m_cell);
}

// --- Refresh ------------------------------------------------------------------------------------

void CQivPlayerView::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) {
    RefreshControls();
    return;
  }
  CFormView::OnTimer(id);
}

// Runs about once a second for the selected pane. A playing pane updates slider, time and label,
// and an empty one resets slider and time; a pane that has a file but is not playing leaves the
// controls as they are.
void CQivPlayerView::RefreshControls() {
  CPlayCtrlView* controls = Controls();
  CPlayPane* pane = m_panes[m_selected];
  if (!controls || !pane) return;
  if (pane->m_playing) {
    double progress = 0;
    if (pane->GetProgress(&progress)) controls->SetProgress(static_cast<int>(progress));
    double position = 0;
    pane->GetPosition(&position);
    controls->SetTimeText(wall::TimeLabel(static_cast<int>(position), static_cast<int>(pane->m_length)));
    controls->SetFileLabel(pane->m_path);
  } else if (!HasFile(pane)) {
    controls->SetProgress(0);
    controls->SetTimeText(kEmptyTime);
  }
}

// --- Playing ------------------------------------------------------------------------------------

int CQivPlayerView::PlayOrPause() {
  CPlayListView* list = List();
  if (!list || (list->GetChannelCount() == 0 && list->GetFileCount() == 0)) return 0;
  CPlayPane* pane = m_panes[m_selected];
  if (!pane->m_playing && !pane->m_paused) {
    if (HasFile(pane)) return 2;  // still opening
    if (!g_byFile) {
      std::vector<CString> files;
      // Also stores the device's index in m_channelIndex, from which PlayNext and PlayPrevious
      // step on; the by-file branch does the same with m_fileIndex.
      list->GetSelectedDeviceFiles(&files, &m_channelIndex);
      pane->SetList(files);
      // A list counts as started if a file is still opening, even when StartList reports no
      // success; only when neither holds are the flags cleared.
      if (!pane->StartList() && !HasFile(pane)) {
        pane->m_open = 0;
        pane->m_listMode = 0;
        pane->m_playing = 0;
        return 0;
      }
      pane->m_listMode = 1;
      pane->m_open = 1;
      return 2;
    }
    list->FindSelectedFileIndex(&m_fileIndex);
    const CString file = list->GetFileAt(m_fileIndex);
    if (file.IsEmpty() || !pane->Open(file)) return 0;
    pane->m_listMode = 0;
    pane->m_open = 1;
    return 2;
  }
  if (pane->m_paused) {
    pane->Play();
    return 2;
  }
  if (pane->Pause()) return 1;
  pane->Stop();
  return 2;
}

void CQivPlayerView::StopSelected() {
  m_panes[m_selected]->Stop();
  if (CPlayCtrlView* controls = Controls()) controls->SetProgress(0);
}

// Goes over the whole array, so panes outside the current layout stop too.
void CQivPlayerView::StopAll() {
  for (CPlayPane* pane : m_panes) pane->Stop();
}

void CQivPlayerView::PlayPrevious() {
  CPlayListView* list = List();
  if (!list) return;
  const int step = -1;
  if (g_byFile) {
    const int count = list->GetFileCount();
    if (count == 0) return;
    // Steps back and wraps: with 5 files, index 0 becomes -1 and then 4. An index left over from a
    // longer list is caught as well: 7 becomes 6, which is past the end, and so 0.
    m_fileIndex += step;
    if (m_fileIndex < 0) m_fileIndex = count - 1;
    if (m_fileIndex >= count) m_fileIndex = 0;
    PlayFile(list->GetFileAt(m_fileIndex));
    return;
  }
  const int count = list->GetChannelCount();
  if (count == 0) return;
  m_channelIndex += step;
  if (m_channelIndex < 0) m_channelIndex = count - 1;
  if (m_channelIndex >= count) m_channelIndex = 0;
  std::vector<CString> files;
  if (list->GetDeviceFilesAt(m_channelIndex, &files)) PlayList(files);
}

void CQivPlayerView::PlayNext() {
  CPlayListView* list = List();
  if (!list) return;
  if (g_byFile) {
    const int count = list->GetFileCount();
    if (count == 0) return;
    // Wraps at the end: with 5 files, index 4 becomes 5 and then 0.
    if (++m_fileIndex >= count || m_fileIndex < 0) m_fileIndex = 0;
    PlayFile(list->GetFileAt(m_fileIndex));
    return;
  }
  const int count = list->GetChannelCount();
  if (count == 0) return;
  if (++m_channelIndex >= count || m_channelIndex < 0) m_channelIndex = 0;
  std::vector<CString> files;
  if (list->GetDeviceFilesAt(m_channelIndex, &files)) PlayList(files);
}

// Uses the first pane that is not busy, not the selected one. If the open fails there it returns 0
// without trying another pane, and it also returns 0 when all are busy.
int CQivPlayerView::PlayFile(const char* path) {
  if (!path || !*path) return 0;
  for (CPlayPane* pane : m_panes) {
    if (!pane || pane->IsBusy()) continue;
    if (!pane->Open(path)) return 0;
    pane->m_listMode = 0;
    pane->m_open = 1;
    return 1;
  }
  return 0;
}

int CQivPlayerView::PlayList(const std::vector<CString>& files) {
  if (files.empty()) return 0;
  for (CPlayPane* pane : m_panes) {
    if (!pane || pane->IsBusy()) continue;
    pane->SetList(files);
    pane->StartList();
    // The result of StartList is not used; whether the pane now holds or is opening a file
    // decides.
    if (!HasFile(pane)) return 0;
    pane->m_listMode = 1;
    pane->m_open = 1;
    return 1;
  }
  return 0;
}

// The name is a file path when playing by file and a device name otherwise. The pane is stopped
// before the lookup, so a drop that fails leaves it stopped.
BOOL CQivPlayerView::PlayDropped(int index, const char* name) {
  if (!name || !*name || index < 0 || index >= kPaneCount || !m_panes[index]) return FALSE;
  CPlayPane* pane = m_panes[index];
  pane->Stop();
  if (g_byFile) {
    if (!pane->Open(name)) return FALSE;
    pane->m_listMode = 0;
    pane->m_open = 1;
    return TRUE;
  }
  std::vector<CString> files;
  CPlayListView* list = List();
  if (!list || !list->LookupDeviceFiles(name, &files)) return FALSE;
  pane->SetList(files);
  pane->StartList();
  if (!HasFile(pane)) return FALSE;
  pane->m_listMode = 1;
  pane->m_open = 1;
  return TRUE;
}

void CQivPlayerView::PlayAll() {
  CPlayListView* list = List();
  if (!list) return;
  if (g_byFile) {
    for (int i = 0; i < list->GetFileCount() && i < kPaneCount; ++i) {
      CPlayPane* pane = m_panes[i];
      // File i belongs to pane i, so an occupied pane skips its file: with pane 1 in use, file 1
      // is not started and file 2 still goes to pane 2.
      if (HasFile(pane)) continue;
      if (pane->Open(list->GetFileAt(i))) {
        pane->m_listMode = 0;
        pane->m_open = 1;
      }
    }
    return;
  }
  int next = 0;
  // Devices take the next free pane instead: with panes 0 and 2 in use, the first two go to panes
  // 1 and 3. A failed lookup uses up no pane, but a failed start does.
  for (int channel = 0; channel < list->GetChannelCount(); ++channel) {
    while (next < kPaneCount && HasFile(m_panes[next])) ++next;
    if (next >= kPaneCount) return;
    std::vector<CString> files;
    if (!list->GetDeviceFilesAt(channel, &files)) continue;
    CPlayPane* pane = m_panes[next];
    pane->SetList(files);
    pane->StartList();
    if (HasFile(pane)) {
      pane->m_listMode = 1;
      pane->m_open = 1;
    }
    ++next;
  }
}

int CQivPlayerView::SeekSelected(double permyriad) {
  CPlayPane* pane = m_panes[m_selected];
  if (!pane->m_open) return 0;
  // Restarting the timer puts its next tick a full second after the seek, which gives the new
  // position time to settle before the slider is refreshed.
  KillTimer(kRefreshTimer);
  pane->Seek(permyriad);
  SetTimer(kRefreshTimer, 1000, nullptr);
  return 1;
}

void CQivPlayerView::ShowSpeed(double speed) {
  char text[32];
  // One decimal is shown, so 2 becomes "2.0x".
  std::snprintf(text, sizeof text, "%0.1fx", speed);
  if (CPlayCtrlView* controls = Controls()) controls->ShowRateText(text);
}

void CQivPlayerView::SlowerSelected() {
  CPlayPane* pane = m_panes[m_selected];
  if (!pane->m_open) return;
  // The next speed is derived from the pane's present one, and the text shows the value asked for
  // rather than one read back.
  const double speed = wall::Slower(pane->GetSpeed());
  pane->SetSpeed(speed);
  ShowSpeed(speed);
}

void CQivPlayerView::FasterSelected() {
  CPlayPane* pane = m_panes[m_selected];
  if (!pane->m_open) return;
  const double speed = wall::Faster(pane->GetSpeed());
  pane->SetSpeed(speed);
  ShowSpeed(speed);
}

// --- Files dropped from the shell ---------------------------------------------------------------

void CQivPlayerView::OnDropFiles(HDROP drop) {
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count && i < kMostDroppedFiles; ++i) {
    const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
    // The reported length leaves out the terminating null, which the second call writes, so one
    // more character is reserved and then cut off again.
    std::wstring name(length + 1, L'\0');
    ::DragQueryFileW(drop, i, &name[0], length + 1);
    name.resize(length);
    const CString path = AfxUtf8(name.c_str());
    // Each accepted file goes to the next pane that is not busy; once none is left, the remaining
    // ones are passed over.
    if (EndsWithLowerAvi(path)) PlayFile(path);
  }
  ::DragFinish(drop);
}
