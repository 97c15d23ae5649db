// The four play windows: which is current and selected, the yellow frame, the one- and
// four-window views, full screen by double click and the periodic renumbering.
#include <cstdio>

#include "ReelnestIds.h"
#include "dialog/ReelnestDlg.h"

namespace {
// The position in this table is the window's index in m_windows and the number shown in it.
const int kWindowIds[CReelnestDlg::kWindows] = {IDC_WINDOW_0, IDC_WINDOW_1, IDC_WINDOW_2, IDC_WINDOW_3};
constexpr COLORREF kFrameColour = RGB(255, 255, 0);
}  // namespace

// Expects the dialog in its four-window layout: the saved rectangles and the area for the
// one-window view are all measured from the places the windows have now.
void CReelnestDlg::SetUpWindows() {
  m_viewMode = 4;
  for (int i = 0; i < kWindows; ++i) {
    m_windows[i].SubclassDlgItem(kWindowIds[i], this);
    // Saved in screen coordinates, so it goes stale when the dialog moves; timer 9 measures again
    // after a move.
    m_windows[i].GetWindowRect(&m_windows[i].m_savedRect);
  }
  RepaintWindows();
  GetWindowRect(&m_savedDialogRect);
  SetWindowText("");
  const COLORREF white = RGB(255, 255, 255);
  m_oneWindowButton.SubclassDlgItem(IDC_ONE_WINDOW, this);
  m_oneWindowButton.SetBitmaps(IDB_ONE_WINDOW, white, IDB_ONE_WINDOW, white, IDB_ONE_WINDOW, white);
  m_oneWindowButton.SetTooltipText("1 screen", TRUE);
  m_fourWindowsButton.SubclassDlgItem(IDC_FOUR_WINDOWS, this);
  m_fourWindowsButton.SetBitmaps(IDB_FOUR_WINDOWS, white, IDB_FOUR_WINDOWS, white, IDB_FOUR_WINDOWS, white);
  m_fourWindowsButton.SetTooltipText("4 split-screen", TRUE);
  MeasureWindowArea();
}

// Windows are compared by address, so a null pointer or a window outside the array gives -1.
int CReelnestDlg::IndexOf(const CColorStatic* window) const {
  for (int i = 0; i < kWindows; ++i) {
    if (&m_windows[i] == window) return i;
  }
  return -1;
}

// The result is in the dialog's client coordinates, the same as the mouse points it is tested
// against.
CRect CReelnestDlg::WindowClientRect(int index) {
  CRect rect;
  m_windows[index].GetWindowRect(&rect);
  ScreenToClient(&rect);
  return rect;
}

// A state of 0 marks an idle window. When none is idle, the current window goes back to 0 and the
// caller gets null.
CColorStatic* CReelnestDlg::NextFreeWindow() {
  // In the one-window view a new playback goes to the shown window when it is idle, so it is
  // seen; otherwise to the first idle one, which plays hidden until the view changes.
  int chosen = -1;
  if (m_viewMode == 1 && m_windows[m_currentWindow].m_state == 0) chosen = m_currentWindow;
  for (int i = 0; chosen < 0 && i < kWindows; ++i) {
    if (m_windows[i].m_state == 0) chosen = i;
  }
  if (chosen < 0) {
    m_currentWindow = 0;
    return nullptr;
  }
  // The window is claimed before it is returned, so the next call cannot hand out the same one.
  m_windows[chosen].m_state = 2;
  m_currentWindow = chosen;
  SelectWindow(&m_windows[chosen]);
  return &m_windows[chosen];
}

// The frame is drawn straight onto the screen and not from a paint handler, so a repaint can wipe
// it; RepaintWindows calls this again to restore it. In full screen only the selection and the
// label change.
void CReelnestDlg::SelectWindow(CColorStatic* window) {
  const int index = IndexOf(window);
  if (index < 0) return;
  m_selectedWindow = window;
  SetDlgItemText(IDC_WINDOW_LABEL, window->m_state != 0 ? window->m_text : "");
  if (m_fullScreen) return;
  const CRect rect = WindowClientRect(index);
  if (rect != m_frameRect) {
    // The frame's old place is repainted when it moves, or two windows would seem selected.
    if (!m_frameRect.IsRectEmpty()) InvalidateRect(&m_frameRect, TRUE);
    m_frameRect = rect;
  }
  // The frame lies over the window's edge on the dialog, and again inside the window.
  CBrush yellow(kFrameColour);
  {
    CClientDC dialog(this);
    dialog.FrameRect(&m_frameRect, &yellow);
  }
  CRect inner;
  window->GetClientRect(&inner);
  // A client area of 200 by 150 gives the rectangle (1, 1, 196, 146), which keeps the line clear
  // of the window's edges.
  inner = CRect(1, 1, inner.Width() - 4, inner.Height() - 4);
  CClientDC own(window);
  own.FrameRect(&inner, &yellow);
}

void CReelnestDlg::OnLButtonDown(UINT flags, CPoint point) {
  for (int i = 0; i < kWindows; ++i) {
    // Hidden windows keep their rectangles, so without this test a click in the one-window view
    // could select a window that is not shown.
    if (!m_windows[i].IsWindowVisible()) continue;
    if (WindowClientRect(i).PtInRect(point)) {
      if (m_viewMode == 4) m_currentWindow = i;
      SelectWindow(&m_windows[i]);
    } else if (m_windows[i].m_state == 0) {
      // Repainting an idle window that was not hit removes a frame drawn inside it earlier.
      m_windows[i].Invalidate(TRUE);
    }
  }
  CDialog::OnLButtonDown(flags, point);
}

// The current window is stretched over the area of all four; its m_savedRect is left alone, so
// ShowFourWindows can put it back.
void CReelnestDlg::ShowOneWindow() {
  m_viewMode = 1;
  for (int i = 0; i < kWindows; ++i) {
    if (i != m_currentWindow) m_windows[i].ShowWindow(SW_HIDE);
  }
  m_windows[m_currentWindow].ShowWindow(SW_SHOW);
  m_windows[m_currentWindow].MoveWindow(&m_windowArea, TRUE);
}

void CReelnestDlg::ShowFourWindows() {
  m_viewMode = 4;
  for (CColorStatic& window : m_windows) {
    CRect place(window.m_savedRect);
    // The saved place is in screen coordinates, while MoveWindow on a child takes the parent's
    // client coordinates.
    ScreenToClient(&place);
    window.MoveWindow(&place, TRUE);
    window.ShowWindow(SW_SHOW);
  }
}

void CReelnestDlg::OnOneWindow() { ShowOneWindow(); }
void CReelnestDlg::OnFourWindows() { ShowFourWindows(); }

void CReelnestDlg::OnLButtonDblClk(UINT flags, CPoint point) {
  ToggleFullScreen(point);
  CDialog::OnLButtonDblClk(flags, point);
}

void CReelnestDlg::ToggleFullScreen(CPoint point) {
  // Moves of the dialog made while switching must not start timer 9 through OnMove. Every way out
  // of the loop reaches the line that turns tracking on again.
  m_trackMoves = FALSE;
  for (int i = 0; i < kWindows; ++i) {
    // The enlarged window covers the places of the hidden ones. With window 2 current, windows 0
    // and 1 are skipped, as their rectangles could contain the point first.
    if (m_viewMode == 1 && i < m_currentWindow) continue;
    char number[16];
    std::snprintf(number, sizeof number, "%i", i);
    m_windows[i].SetWindowText(number);
    if (!WindowClientRect(i).PtInRect(point)) continue;
    // In full screen the other windows keep their places hidden; only the shown one was clicked.
    if (m_fullScreen && !m_windows[i].IsWindowVisible()) continue;
    if (m_viewMode == 4) m_currentWindow = i;
    // A 300-wide window in a 1000-wide dialog gives 700, so it enters full screen. Filling a
    // 1920-wide screen it gives -920, and it leaves.
    const int margin = m_savedDialogRect.Width() - WindowClientRect(i).Width();
    if (margin > 40 && !m_fullScreen) {
      EnterFullScreen(i);
      break;
    }
    // The full-screen window always gives its place back: on a screen narrower than the dialog
    // it is narrower than the dialog it came from, and the margin alone would keep it for good.
    if (m_fullScreen || margin <= 50) {
      LeaveFullScreen(i);
      break;
    }
  }
  m_trackMoves = TRUE;
}

void CReelnestDlg::EnterFullScreen(int index) {
  ModifyStyle(WS_CAPTION, 0);
  GetDlgItem(IDC_WINDOW_LABEL)->ShowWindow(SW_HIDE);
  // Set before the dialog is resized, so that from here on SelectWindow draws no frame and timer 9
  // saves no rectangles.
  m_fullScreen = TRUE;
  for (int i = 0; i < kWindows; ++i) {
    if (i != index) m_windows[i].ShowWindow(SW_HIDE);
  }
  // Must come before the dialog is stretched, since LeaveFullScreen returns it to this rectangle.
  GetWindowRect(&m_savedDialogRect);
  // These are the sizes of the primary monitor, whose top left corner is at 0, 0.
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  SetWindowPos(&CWnd::wndTopMost, 0, 0, width, height, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
  m_windows[index].SetWindowPos(&CWnd::wndTop, 0, 0, width, height, SWP_SHOWWINDOW);
  m_windows[index].RedrawWindow();
  GetDlgItem(IDC_RECORD_LIST)->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_RECORD_LIST)->EnableWindow(FALSE);
}

void CReelnestDlg::LeaveFullScreen(int index) {
  ModifyStyle(0, WS_CAPTION);
  // Moves and sizes nothing; SWP_FRAMECHANGED makes Windows apply the caption style just restored.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  GetDlgItem(IDC_WINDOW_LABEL)->ShowWindow(SW_SHOW);
  for (int i = 0; i < kWindows; ++i) {
    // The four-window view brings back all but the clicked window, which is already visible; the
    // one-window view shows only the current one.
    if (m_viewMode == 1 ? i == m_currentWindow : i != index) m_windows[i].ShowWindow(SW_SHOW);
  }
  // The dialog has to be back in place before ScreenToClient below, which converts relative to
  // where the dialog stands.
  SetWindowPos(&CWnd::wndNoTopMost, m_savedDialogRect.left, m_savedDialogRect.top, m_savedDialogRect.Width(),
               m_savedDialogRect.Height(), SWP_SHOWWINDOW);
  // Cleared before SelectWindow, which would otherwise skip the frame.
  m_fullScreen = FALSE;
  CRect place(m_windows[index].m_savedRect);
  ScreenToClient(&place);
  m_windows[index].MoveWindow(&place, TRUE);
  SelectWindow(&m_windows[index]);
  GetDlgItem(IDC_RECORD_LIST)->ShowWindow(SW_SHOW);
  GetDlgItem(IDC_RECORD_LIST)->EnableWindow(TRUE);
  // The window was just put into its small place, so the one-window view has to enlarge it again.
  if (m_viewMode == 1) ShowOneWindow();
}

void CReelnestDlg::RepaintWindows() {
  for (int i = 0; i < kWindows; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, " %i", i);
    m_windows[i].SetWindowText(number);
  }
  // Comes last, because setting the texts redraws the windows and could wipe the frame.
  SelectWindow(&m_windows[m_currentWindow]);
}

// Spans from the first window's top left to the last one's bottom right, which holds only while
// all four stand in their grid. Client coordinates keep it valid when the dialog moves.
void CReelnestDlg::MeasureWindowArea() {
  CRect first, last;
  m_windows[0].GetWindowRect(&first);
  m_windows[kWindows - 1].GetWindowRect(&last);
  m_windowArea = CRect(first.left, first.top, last.right, last.bottom);
  ScreenToClient(&m_windowArea);
}

void CReelnestDlg::OnPaint() {
  if (IsIconic()) {
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect client;
    GetClientRect(&client);
    const int x = (client.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_icon);
  } else {
    CDialog::OnPaint();
  }
  // Each paint starts timer 7 again, so the numbers and the frame are redrawn once, about 100 ms
  // after the last paint.
  SetTimer(7, 100, nullptr);
}

void CReelnestDlg::OnMove(int x, int y) {
  CDialog::OnMove(x, y);
  // Setting the timer again restarts its 500 ms, so a drag leads to one measurement after the
  // dialog comes to rest.
  if (m_viewMode > 0 && m_trackMoves) SetTimer(9, 500, nullptr);
}

void CReelnestDlg::OnTimer(UINT_PTR id) {
  switch (id) {
    case 6:
      if (PlayHandle(m_currentWindow)) m_position.SetPos(0);
      break;
    case 7:
      RepaintWindows();
      KillTimer(7);
      break;
    case 9:
      KillTimer(9);
      if (m_fullScreen) break;
      for (int i = 0; i < kWindows; ++i) {
        // The current window is enlarged in this view, and saving that rectangle would lose its
        // place among the four. The hidden ones still have their normal size.
        if (m_viewMode == 1 && i == m_currentWindow) continue;
        m_windows[i].GetWindowRect(&m_windows[i].m_savedRect);
      }
      break;
    default:
      CDialog::OnTimer(id);
  }
}
