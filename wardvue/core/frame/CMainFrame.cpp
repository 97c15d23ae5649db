/*
 * Builds and runs the main window: a frame without caption, holding a title row, a middle row
 * split into video and control column, and a play control row. OnCreateClient makes the nested
 * splitters; the layout methods later change only row and column sizes and the frame's place.
 * m_screenMode, m_fullScreen and g_normalFrameRect hold the display state, while m_placing and
 * m_skipNextSize keep OnSize from undoing moves made here. Commands go to the device list, then
 * the video view, then the frame. Timer and input both check the automatic lock, which also blocks
 * exit.
 */
#include "frame/CMainFrame.h"

#include "app/AppGlobals.h"
#include "app/ClientMessageBox.h"
#include "app/ClientMessages.h"
#include "frame/FramePanes.h"
#include "frame/LocalAddress.h"
#include "mfc/app/CCmdUI.h"
#include "mfc/app/CWinApp.h"
#include "mfc/docview/CCreateContext.h"
#include "mfc/docview/CView.h"
#include "panes/PaneLinks.h"
#include "res/resource.h"
#include "settings/SystemSettings.h"
#include "views/CMyPlayCtrolView.h"
#include "views/CMyTitleView.h"

// The frame's rectangle from before the view went full screen. It doubles as the state flag: empty
// means the view is not full screen, see IsViewFullScreen.
CRect g_normalFrameRect;

namespace {

constexpr UINT_PTR kLockTimer = 1;
constexpr UINT kLockCheckMs = 1000;
constexpr int kTitleHeight = 20;
constexpr int kBottomHeight = 60;
constexpr int kControlWidth = 280;

// The order fixes the pane indexes: CreateStatusBar and ShowStatusTexts address panes 1 to 3 by
// number, so an entry inserted before them shifts their widths and texts.
const UINT kIndicators[] = {ID_SEPARATOR,        ID_INDICATOR_MESSAGE_AREA, ID_INDICATOR_LOCAL_ADDRESS,
                            ID_INDICATOR_START_TIME, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                            ID_INDICATOR_SCRL};

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

// The work area leaves out the taskbar. If the system does not give it, the whole screen height is
// used.
int WorkAreaBottom() {
  RECT work = {};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return ScreenHeight();
  return work.bottom;
}

// The screen grown by 10 pixels left and right and 50 top and bottom.
CSize MaximisedSize() { return CSize(ScreenWidth() + 20, ScreenHeight() + 100); }

// A text missing from the language table is replaced by its key, so the box still says something;
// a missing caption becomes empty.
int FrameBox(HWND owner, const char* key, const char* captionKey, UINT style) {
  const char* text = g_language.GetText(key);
  const char* caption = g_language.GetText(captionKey);
  return ClientMessageBox(owner, text ? text : key, caption ? caption : "", style);
}

struct LockDialogSearch {
  HWND owner;
  HWND found;
};

// Returning FALSE ends the enumeration at the first match. The enabled test passes over a dialog
// that is itself disabled by a modal box of its own.
BOOL CALLBACK FindOwnedEnabledWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<LockDialogSearch*>(param);
  if (GetWindow(window, GW_OWNER) == search->owner && IsWindowEnabled(window) && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// Where the system puts a maximised frame: its borders just off the screen's top left corner,
// with the largest size the frame allows.
CRect MaximisedRect(DWORD style, DWORD exStyle) {
  // Growing an empty rectangle by the borders leaves minus their thickness in left and top: with 8
  // pixel borders the frame starts at (-8, -8).
  RECT borders = {0, 0, 0, 0};
  AdjustWindowRectEx(&borders, style, FALSE, exStyle);
  const CSize size = MaximisedSize();
  return CRect(CPoint(borders.left, borders.top), size);
}

}  // namespace

// The auto-hide frame carries no run-time class of its own.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CAutoHideFrame)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_GETMINMAXINFO()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_CLOSE()
  ON_WM_TIMER()
  ON_MESSAGE(UM_TRAY_NOTIFY, &CMainFrame::OnTrayNotify)
  ON_MESSAGE(UM_AUTO_LOCK, &CMainFrame::OnAutoLock)
  ON_COMMAND(ID_VIEW_DOCK_PANEL, &CMainFrame::OnDockPanelCommand)
  ON_UPDATE_COMMAND_UI(ID_VIEW_DOCK_PANEL, &CMainFrame::OnUpdateDockPanel)
  ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_MESSAGE_AREA, ID_INDICATOR_START_TIME, &CMainFrame::OnUpdateInfoPane)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!CAutoHideFrame::PreCreateWindow(cs)) return FALSE;
  cs.hMenu = nullptr;
  // Made where it will stand maximised. A display without a window manager (Xvfb) leaves a
  // maximised window's size to the manager: a frame first shown smaller would keep its
  // first size on the screen, with the bars and panes beyond it unseen.
  const CRect maximised = MaximisedRect(cs.style & ~WS_CAPTION, cs.dwExStyle);
  cs.x = maximised.left;
  cs.y = maximised.top;
  cs.cx = maximised.Width();
  cs.cy = maximised.Height();
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCTA cs) {
  if (CAutoHideFrame::OnCreate(cs) == -1) return -1;
  if (!CreateStatusBar()) return -1;
  // The system recomputes the client area for the missing caption only with SWP_FRAMECHANGED;
  // without it the old frame stays until another change.
  ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  ShowStatusTexts();

  m_tray.Create(m_hWnd, 0, UM_TRAY_NOTIFY, AfxGetApp()->LoadIcon(IDR_MAINFRAME), MainWindowTitle());

  if (!m_dockPanel.Create("DockPageBar", this, CSize(270, 550), TRUE, IDC_DOCK_PANEL)) return -1;
  ShowControlBar(&m_dockPanel, FALSE, FALSE);

  SetTimer(kLockTimer, kLockCheckMs, nullptr);
  // From here other code can reach the frame through the link; OnDestroy takes it back.
  SetFrameViewLink(this);
  return 0;
}

BOOL CMainFrame::CreateStatusBar() {
  if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM) ||
      !m_statusBar.SetIndicators(kIndicators, static_cast<int>(sizeof kIndicators / sizeof kIndicators[0]))) {
    return FALSE;
  }
  m_statusBar.SetPaneInfo(1, ID_INDICATOR_MESSAGE_AREA, SBPS_NORMAL, 120);
  m_statusBar.SetPaneInfo(2, ID_INDICATOR_LOCAL_ADDRESS, SBPS_NORMAL, 140);
  m_statusBar.SetPaneInfo(3, ID_INDICATOR_START_TIME, SBPS_NORMAL, 190);
  return TRUE;
}

void CMainFrame::ShowStatusTexts() {
  CString address;
  CString mask;
  // Without a local address the pane keeps the text it has.
  if (GetLocalAddress(address, mask)) {
    CString text;
    text.Format(g_language.GetFormat("#0258"), static_cast<const char*>(address));
    m_statusBar.SetPaneText(2, text);
  }
  CString when;
  when.Format(g_language.GetFormat("#0259"),
              static_cast<const char*>(g_settings.startTime.Format("%Y-%m-%d %H:%M:%S")));
  m_statusBar.SetPaneText(3, when);
}

// The outer splitter has three rows, and its middle one holds the inner splitter with two columns.
// On a 1920 x 1080 screen the rows are 20, 1000 and 60 high, the 80 taken off being title plus
// bottom, and the columns are 1640 and 280 wide. FALSE from any step makes the frame's creation
// fail.
BOOL CMainFrame::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
  const int width = ScreenWidth();
  const int height = ScreenHeight();
  if (!m_outer.CreateStatic(this, 3, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST) ||
      !m_outer.CreateView(0, 0, RUNTIME_CLASS(CMyTitleView), CSize(width, kTitleHeight), context) ||
      !m_outer.CreateView(2, 0, RUNTIME_CLASS(CMyPlayCtrolView), CSize(width, kBottomHeight), context)) {
    return FALSE;
  }
  m_outer.SetRowInfo(1, height - 80, 20);
  // The inner splitter must carry the id the outer one expects for row 1, column 0, or the outer
  // splitter does not find its pane there.
  if (!m_inner.CreateStatic(&m_outer, 1, 2, WS_CHILD | WS_VISIBLE, static_cast<UINT>(m_outer.IdFromRowCol(1, 0)))) {
    return FALSE;
  }
  return CreateVideoViewPane(context, width - kControlWidth, height - 80) &&
         CreateControlColumnPane(context, kControlWidth, height - 80);
}

// The document template's view; the stand-in while the template names none.
BOOL CMainFrame::CreateVideoViewPane(CCreateContext* context, int width, int height) {
  const CRuntimeClass* viewClass = context && context->m_pNewViewClass ? context->m_pNewViewClass : VideoViewClass();
  return m_inner.CreateView(0, 0, viewClass, CSize(width, height), context);
}

BOOL CMainFrame::CreateControlColumnPane(CCreateContext* context, int width, int height) {
  return m_inner.CreateView(0, 1, ControlColumnClass(), CSize(width, height), context);
}

CView* CMainFrame::VideoView() const {
  // Null before the inner splitter exists, so callers must test the result.
  return m_inner.GetSafeHwnd() ? dynamic_cast<CView*>(m_inner.GetPane(0, 0)) : nullptr;
}

IWallViewLink* CMainFrame::WallView() const { return dynamic_cast<IWallViewLink*>(VideoView()); }

void CMainFrame::OnDestroy() {
  // Clears the link only if it still points to this frame, so that a link set by another object
  // survives.
  if (FrameViewLink() == this) SetFrameViewLink(nullptr);
  KillTimer(kLockTimer);
  m_tray.RemoveIcon();
  CAutoHideFrame::OnDestroy();
}

// The maximum tracking size is raised as well, because the system otherwise limits a window to
// about the screen size: 1920 x 1080 allows 1940 x 1180 here.
void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
  info->ptMinTrackSize = {800, 600};
  const CSize size = MaximisedSize();
  info->ptMaxSize = {size.cx, size.cy};
  info->ptMaxTrackSize = info->ptMaxSize;
}

// SetRowInfo and SetColumnInfo only store sizes; RecalcLayout applies them. The outer splitter
// goes first, as it sizes the inner one, which then shares out its columns.
void CMainFrame::SetRows(int title, int middle, int bottom, int videoWidth) {
  m_outer.SetRowInfo(2, bottom, 0);
  m_outer.SetRowInfo(0, title, 0);
  m_outer.SetRowInfo(1, middle, 20);
  m_inner.SetColumnInfo(0, videoWidth, 0);
  m_outer.RecalcLayout();
  m_inner.RecalcLayout();
}

// Gives the control column a size again after ToggleViewFullScreen has set it to 0.
void CMainFrame::SetNormalRows(int height) {
  m_inner.SetColumnInfo(1, 28, 0);
  SetRows(kTitleHeight, height - 80, kBottomHeight, ScreenWidth() - kControlWidth);
}

// SetWindowPos sends WM_SIZE before it returns. m_placing marks that size as the frame's own;
// without it OnSize would refit the frame in screen mode 0 and call back into here. A null order
// leaves the z-order alone.
void CMainFrame::Place(const CWnd* order, int x, int y, int cx, int cy) {
  m_placing = true;
  SetWindowPos(order, x, y, cx, cy, SWP_SHOWWINDOW | (order ? 0 : SWP_NOZORDER));
  m_placing = false;
}

// Mode 1 covers the whole screen, mode 0 the work area. In mode 1 a 1920 x 1080 screen gets a
// frame of 1930 x 1088 at (-3, -3), which pushes its borders past the edges. The status bar is
// hidden in both modes.
void CMainFrame::ToggleScreenMode() {
  m_screenMode = !m_screenMode;
  const int width = ScreenWidth();
  const int height = m_screenMode ? ScreenHeight() : WorkAreaBottom();
  SetRows(kTitleHeight, height - 80, kBottomHeight, width - kControlWidth);
  ShowControlBar(&m_statusBar, FALSE, FALSE);
  if (m_screenMode) {
    Place(&CWnd::wndNoTopMost, -3, -3, width + 10, height + 8);
  } else {
    Place(&CWnd::wndNoTopMost, 0, 0, width, height);
  }
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  // A minimised window reports a size of 0 x 0 and must not be refitted.
  if (cx > 0 && cy > 0 && !m_placing) {
    if (m_skipNextSize) {
      // The mark is used up by one size message, so each move that needs it has to set it anew.
      m_skipNextSize = 0;
    } else if (m_screenMode == 0) {
      // Fitted to the work area, the frame snaps back to it.
      m_screenMode = 1;
      // The toggle flips the 1 just set back to 0, so the frame is laid out for the work area
      // again and the mode is unchanged. The sizes this causes are kept out by m_placing.
      ToggleScreenMode();
    }
  }
  CAutoHideFrame::OnSize(type, cx, cy);
}

// Hides the title, the bottom row and the control column, leaving the video. Leaving only restores
// the panes: a frame that was in screen mode 0 on entry stays in mode 1 afterwards.
void CMainFrame::ToggleFullScreen() {
  m_fullScreen = !m_fullScreen;
  const int width = ScreenWidth();
  const int height = ScreenHeight();
  if (!m_fullScreen) {
    SetRows(kTitleHeight, height - 80, kBottomHeight, width - kControlWidth);
    return;
  }
  m_outer.SetRowInfo(2, 0, 0);
  m_outer.SetRowInfo(0, 0, 0);
  m_outer.SetRowInfo(1, height - 1, 20);
  m_inner.SetColumnInfo(1, 0, 0);
  m_inner.SetColumnInfo(0, width - 5, 0);
  m_outer.RecalcLayout();
  m_inner.RecalcLayout();
  // In mode 0 the frame covers only the work area, and OnSize would pull it back there, so the
  // mode changes before the frame is enlarged.
  if (m_screenMode == 0) {
    m_screenMode = 1;
    Place(nullptr, -3, -3, width + 10, height + 8);
  }
  // Tells the view the full screen size directly, whatever size its pane came out with.
  if (CView* view = VideoView()) view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

BOOL CMainFrame::IsDockPanelVisible() const {
  return m_dockPanel.GetSafeHwnd() && m_dockPanel.IsWindowVisible();
}

void CMainFrame::ToggleDockPanel() {
  const BOOL show = !IsDockPanelVisible();
  ShowControlBar(&m_dockPanel, show, FALSE);
  g_ptzPanelActive = show ? 1 : 0;
  // The PTZ pane is told only when the panel appears; hiding it just clears g_ptzPanelActive.
  if (show) SendToPtzPane(UM_PANEL_ACTIVATED, 0, 0);
}

void CMainFrame::OnDockPanelCommand() { ToggleDockPanel(); }

void CMainFrame::OnUpdateDockPanel(CCmdUI* item) { item->SetCheck(IsDockPanelVisible()); }

// A disabled status pane is drawn without its text, so the info panes are kept enabled.
void CMainFrame::OnUpdateInfoPane(CCmdUI* item) { item->Enable(TRUE); }

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (IDeviceListPaneLink* pane = DeviceListPaneLink()) {
    CWnd* window = CWnd::FromHandlePermanent(pane->GetPaneWindow());
    // FromHandlePermanent gives only windows that already have a CWnd object. The test against
    // this keeps the routing from calling itself without end.
    if (window && window != this && window->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  }
  // The wall's keys (F2, F4) act on its windows wherever the keyboard is, not only while the
  // video view is the active one.
  CView* view = VideoView();
  // The active view is left out because the base class offers it the command anyway.
  if (view && view != GetActiveView() && view->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return CAutoHideFrame::OnCmdMsg(id, code, extra, handlerInfo);
}

// Input checks the lock at once instead of waiting up to a second for the timer. The key that
// leaves full screen is not swallowed but goes on as usual. The FALSE returned while locked still
// lets the message reach its window, such as the lock dialog; only the base class's handling, with
// its accelerators, is passed over.
BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_MOUSEMOVE || msg->message == WM_KEYDOWN) CheckAutoLock();
  // Any key leaves full screen.
  if (msg->message == WM_KEYDOWN && m_fullScreen) ToggleFullScreen();
  // While the station is locked the frame's keys do nothing.
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && IsLocked()) return FALSE;
  return CAutoHideFrame::PreTranslateMessage(msg);
}

// Posted, not run here: a dialog opened from within PreTranslateMessage would hold up the message
// being handled.
void CMainFrame::CheckAutoLock() {
  if (m_lock.TakeDue(GetTickCount())) PostMessage(UM_AUTO_LOCK, 0, 0);
}

void CMainFrame::OnTimer(UINT_PTR id) {
  if (id == kLockTimer) {
    CheckAutoLock();
    return;
  }
  CAutoHideFrame::OnTimer(id);
}

LRESULT CMainFrame::OnAutoLock(WPARAM, LPARAM) {
  // Only the lock that fell due runs, and only once however many notices arrive.
  if (!m_lock.IsLocked() || m_lockShown) return 0;
  m_lockShown = true;
  // Notices handled while Run is still busy find m_lockShown set and are dropped, so no second
  // lock opens on top of the first.
  m_lock.Run(this);
  m_lockShown = false;
  return 0;
}

// The lock dialog is looked up by its owner, this frame, among the windows of the current thread.
// If none is visible and enabled, nothing happens.
void CMainFrame::BringLockForward() {
  LockDialogSearch search{m_hWnd, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindOwnedEnabledWindow, reinterpret_cast<LPARAM>(&search));
  if (search.found) ::SetForegroundWindow(search.found);
}

LRESULT CMainFrame::OnTrayNotify(WPARAM wParam, LPARAM lParam) {
  // For a tray notice lParam carries the mouse message. Only the release of the left button is
  // handled here; the rest goes to the tray icon.
  if (static_cast<UINT>(lParam) != WM_LBUTTONUP) return m_tray.OnTrayNotification(wParam, lParam);
  m_tray.ClearAnimation();
  ShowWindow(SW_SHOW);
  if (IsIconic()) ShowWindow(SW_SHOWMINIMIZED);
  ShowWindow(SW_RESTORE);
  SetForegroundWindow();
  // With the station locked it is the dialog that needs the input, so it is brought in front of
  // the frame just restored.
  if (IsLocked()) BringLockForward();
  return 1;
}

void CMainFrame::OnLButtonDown(UINT, CPoint point) {
  // Dragged by any free spot, as by a caption.
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CMainFrame::OnClose() { OnExit(); }

void CMainFrame::OnExit() {
  // The question below runs its own message loop, so a second close request can arrive while it
  // stands; m_exiting turns that one away. Every path that gives up after setting it must clear
  // it, or the window could no longer be closed.
  if (IsLocked() || m_exiting) return;
  // Exit is refused with a notice as long as the starting count is above zero.
  if (g_startingCount > 0) {
    FrameBox(m_hWnd, "#0317", "#0157", MB_OK | MB_ICONINFORMATION);
    return;
  }
  m_exiting = true;
  SendToPtzPane(UM_STOP_CRUISE, 0, 0);
  if ((g_settings.CtrlBit & CTRL_CONFIRM_EXIT) &&
      FrameBox(m_hWnd, "#0262", "#0182", MB_YESNO | MB_ICONQUESTION) != IDYES) {
    m_exiting = false;
    return;
  }
  // The lock may have fallen due while the question stood.
  if (IsLocked()) {
    m_exiting = false;
    return;
  }
  // Devices are stopped while the panes still exist, before the base class closes the frame.
  if (IDeviceListPaneLink* pane = DeviceListPaneLink()) pane->StopAllDevices();
  CAutoHideFrame::OnClose();
}

bool CMainFrame::IsViewFullScreen() const { return !g_normalFrameRect.IsRectEmpty(); }

void CMainFrame::ToggleViewFullScreen(HWND view) {
  CWnd* viewWindow = CWnd::FromHandle(view);
  if (!viewWindow) return;
  // The moves below do not go through Place, so in screen mode 0 OnSize would otherwise snap the
  // frame back to the work area.
  SkipNextSize();
  if (!IsViewFullScreen()) {
    m_outer.SetRowInfo(2, 0, 0);
    m_outer.SetRowInfo(0, 0, 0);
    m_outer.SetRowInfo(1, ScreenHeight(), 0);
    m_inner.SetColumnInfo(1, 0, 0);
    m_inner.SetColumnInfo(0, ScreenWidth(), 0);
    m_outer.RecalcLayout();
    m_inner.RecalcLayout();
    // Comes after the layout, because it measures where the view lies once the other panes are
    // gone.
    EnterFullScreenRect(this, viewWindow);
    return;
  }
  m_fullScreen = 0;
  // The height follows the screen mode, which the view's full screen leaves unchanged; the frame's
  // own rectangle comes back in the next step.
  SetNormalRows(m_screenMode ? ScreenHeight() : WorkAreaBottom());
  LeaveFullScreenRect(this);
}

void CMainFrame::LayoutAfterDisplayChange() {
  // Not through Place: in screen mode 0 the size refits the frame to the new work area.
  SetWindowPos(&CWnd::wndNoTopMost, 0, 0, ScreenWidth(), ScreenHeight(), SWP_SHOWWINDOW);
  SetNormalRows(ScreenHeight());
}

// Moves the frame so that the view's corner lands on the screen's. With a 1920 x 1080 frame at (0,
// 0) and the view 6 pixels inside on each side, the frame goes to (-6, -6) at 1931 x 1092: 1920 +
// 6 + 5 wide and 1080 + 6 + 6 high. The view then fills the screen's height, with the frame's
// borders outside it.
void EnterFullScreenRect(CWnd* frame, CWnd* view) {
  CRect frameRect;
  CRect viewRect;
  frame->GetWindowRect(&frameRect);
  view->GetWindowRect(&viewRect);
  // Saved before the move, as the old place cannot be read afterwards.
  g_normalFrameRect = frameRect;
  const int width = GetSystemMetrics(SM_CXSCREEN) + (viewRect.left - frameRect.left) + 5;
  const int height = GetSystemMetrics(SM_CYSCREEN) + (viewRect.top - frameRect.top) + (frameRect.bottom - viewRect.bottom);
  frame->SetWindowPos(&CWnd::wndTopMost, frameRect.left - viewRect.left, frameRect.top - viewRect.top, width, height,
                      SWP_SHOWWINDOW);
}

void LeaveFullScreenRect(CWnd* frame) {
  const CRect saved = g_normalFrameRect;
  frame->SetWindowPos(&CWnd::wndNoTopMost, saved.left, saved.top, saved.Width(), saved.Height(), SWP_SHOWWINDOW);
  // Emptied only after the move, so IsViewFullScreen still answers true while the move's size
  // messages are handled.
  g_normalFrameRect.SetRectEmpty();
}
