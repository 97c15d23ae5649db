/*
 * Builds the frame's three nested splitters and divides them anew when the window is restored or
 * maximised. OnCreateClient works from the outside in, because each inner splitter is a child in a
 * cell of the one around it, and sets m_clientCreated last, which lets OnSize act. Both layout
 * routines set rows and columns, recalculate the splitters and then have the wall place its panes
 * again.
 */
#include "app/MainFrame.h"

#include "app/PlayerGlobals.h"
#include "views/PlayCtrlView.h"
#include "views/PlayListView.h"
#include "views/QivPlayerView.h"
#include "views/TitleView.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr int kTitleHeight = 22;
constexpr int kListWidth = 235;
constexpr int kRestoredControlHeight = 110;
constexpr int kMaximizedControlHeight = 120;

}  // namespace

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.hMenu = nullptr;
  // FWS_ADDTOTITLE makes MFC put the document's name into the window text; with it cleared, the
  // name set below stays.
  cs.style &= ~(static_cast<LONG>(WS_DLGFRAME) | FWS_ADDTOTITLE);
  cs.lpszName = "QivPlayer";
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCTA cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  // A style change alone leaves the old border in place; SWP_FRAMECHANGED makes Windows work out
  // the non-client area again.
  ModifyStyle(WS_CAPTION, 0,
              SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
  CenterWindow();
  return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
  CRect client;
  GetClientRect(&client);
  const int width = client.Width();
  const int height = client.Height();
  // AFX_IDW_PANE_FIRST is the ID by which an MFC frame finds the child that fills its client area.
  if (!m_outerSplitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST) ||
      !m_outerSplitter.CreateView(0, 0, RUNTIME_CLASS(CTitleView), CSize(width, kTitleHeight),
                                  context)) {
    return FALSE;
  }
  m_outerSplitter.SetRowInfo(1, height - 20, 250);

  // The ID from IdFromRowCol is how the outer splitter finds the window of its cell, so the middle
  // splitter stands there in place of a view.
  if (!m_middleSplitter.CreateStatic(&m_outerSplitter, 1, 2, WS_CHILD | WS_VISIBLE,
                                     m_outerSplitter.IdFromRowCol(1, 0)) ||
      !m_middleSplitter.CreateView(0, 1, RUNTIME_CLASS(CPlayListView),
                                   CSize(260, height - kTitleHeight), context)) {
    return FALSE;
  }
  m_middleSplitter.SetColumnInfo(0, width - 260, 0);

  // The wall's class is not named here: it comes from the document template through the context.
  if (!m_innerSplitter.CreateStatic(&m_middleSplitter, 2, 1, WS_CHILD | WS_VISIBLE,
                                    m_middleSplitter.IdFromRowCol(0, 0)) ||
      !m_innerSplitter.CreateView(0, 0, context->m_pNewViewClass,
                                  CSize(width - 260, height - 72), context) ||
      !m_innerSplitter.CreateView(1, 0, RUNTIME_CLASS(CPlayCtrlView), CSize(width - 260, 50),
                                  context)) {
    return FALSE;
  }
  m_clientCreated = 1;
  return TRUE;
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  CFrameWnd::OnSize(type, cx, cy);
  // WM_SIZE also arrives before the splitters exist, and with a size of 0 by 0 when the window is
  // minimised.
  if (!m_clientCreated || m_fullScreen || cx <= 0 || cy <= 0) return;
  g_layoutDirty = 1;
  if (type == SIZE_RESTORED) {
    LayOutRestored(cx, cy);
  } else if (type == SIZE_MAXIMIZED && !m_maximized) {
    LayOutMaximized();
  }
}

void CMainFrame::LayOutRestored(int cx, int cy) {
  m_maximized = 0;
  // A client area of 1000 by 700 asks for 678 below the title, 765 beside the list and 590 for the
  // wall.
  m_outerSplitter.SetRowInfo(0, kTitleHeight, kTitleHeight);
  m_outerSplitter.SetRowInfo(1, cy - kTitleHeight, kTitleHeight);
  m_middleSplitter.SetColumnInfo(0, cx - kListWidth, 0);
  m_middleSplitter.SetColumnInfo(1, kListWidth, 0);
  m_innerSplitter.SetRowInfo(0, cy - kRestoredControlHeight, 0);
  m_innerSplitter.SetRowInfo(1, kRestoredControlHeight, 0);
  RecalcSplitters();
  m_savedWidth = -1;
  m_savedHeight = -1;
  LayOutWallAgain();
}

// The window covers the work area (the task bar stays visible); the size before is kept for
// the wall's full-screen mode.
void CMainFrame::LayOutMaximized() {
  // Set before MoveWindow, whose own WM_SIZE comes back through OnSize; the flag keeps that from
  // starting this routine again.
  m_maximized = 1;
  CRect window;
  GetWindowRect(&window);
  m_savedWidth = window.Width();
  m_savedHeight = window.Height();
  const int width = ::GetSystemMetrics(SM_CXFULLSCREEN);
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The bottom edge serves as the height because the window starts at y 0: 1080 lines with a task
  // bar of 40 below give 1040, of which the wall's row gets 920.
  const int bottom = work.bottom;
  MoveWindow(0, 0, width, bottom);
  m_outerSplitter.SetRowInfo(0, kTitleHeight, 0);
  m_outerSplitter.SetRowInfo(1, bottom - kTitleHeight, 0);
  m_middleSplitter.SetColumnInfo(0, width - kListWidth, 0);
  m_middleSplitter.SetColumnInfo(1, kListWidth, 0);
  m_innerSplitter.SetRowInfo(0, bottom - kMaximizedControlHeight, 0);
  m_innerSplitter.SetRowInfo(1, kMaximizedControlHeight, 0);
  RecalcSplitters();
  LayOutWallAgain();
}

void CMainFrame::RecalcSplitters() {
  // Outermost first: each splitter sizes the window of the next one, which would otherwise divide
  // its old size.
  m_outerSplitter.RecalcLayout();
  m_middleSplitter.RecalcLayout();
  m_innerSplitter.RecalcLayout();
}

void CMainFrame::LayOutWallAgain() {
  // The wall already has this count; OnSize has set g_layoutDirty beforehand so that the call
  // still counts as a change.
  if (CQivPlayerView* wall = GetWall()) wall->SetLayout(wall->GetPaneCount());
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
  CFrameWnd::OnGetMinMaxInfo(info);
  info->ptMinTrackSize.x = 800;
  info->ptMinTrackSize.y = 600;
}

// No maximising by a double click on the border: the title view decides.
void CMainFrame::OnNcLButtonDblClk(UINT, CPoint) {}

void CMainFrame::OnPaint() {
  // Nothing is drawn, but the pair of calls must stay: it validates the update region, without
  // which Windows would keep sending WM_PAINT.
  PAINTSTRUCT paint;
  ::BeginPaint(m_hWnd, &paint);
  ::EndPaint(m_hWnd, &paint);
}

CQivPlayerView* CMainFrame::GetWall() const {
  // Without a window the splitter has no panes to ask for, as before OnCreateClient has run.
  if (!m_innerSplitter.m_hWnd) return nullptr;
  return dynamic_cast<CQivPlayerView*>(m_innerSplitter.GetPane(0, 0));
}

CPlayCtrlView* CMainFrame::GetPlayControls() const {
  if (!m_innerSplitter.m_hWnd) return nullptr;
  return dynamic_cast<CPlayCtrlView*>(m_innerSplitter.GetPane(1, 0));
}

CPlayListView* CMainFrame::GetPlayList() const {
  if (!m_middleSplitter.m_hWnd) return nullptr;
  return dynamic_cast<CPlayListView*>(m_middleSplitter.GetPane(0, 1));
}

CTitleView* CMainFrame::GetTitleView() const {
  if (!m_outerSplitter.m_hWnd) return nullptr;
  return dynamic_cast<CTitleView*>(m_outerSplitter.GetPane(0, 0));
}
