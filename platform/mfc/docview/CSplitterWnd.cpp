/*
 * Divides a window into a fixed grid of panes and keeps the strips between them for itself to draw
 * and drag. Each row and column has an ideal, a minimum and a current size: callers and mouse
 * drags write the ideal one, RecalcLayout derives the current one through LayoutAxis and moves the
 * pane windows. Painting, hit tests and the cursor read the current sizes through GapRect, so they
 * match the last layout. Panes are found by child id, not by stored pointers, so a nested splitter
 * with the right id works like a view. CreateStatic has to come first, because it sizes the row
 * and column tables.
 */
#include "mfc/docview/CSplitterWnd.h"

#include "mfc/gdi/CDC.h"
#include "mfc/docview/CFrameWnd.h"
#include "mfc/gdi/CPaintDC.h"

IMPLEMENT_DYNCREATE(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() = default;
CSplitterWnd::~CSplitterWnd() = default;

// The limit of 16 comes from IdFromRowCol, which gives each row 16 ids; a 17th column would share
// its id with the first pane of the next row.
BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int columns, DWORD style, UINT id) {
  if (!parent || rows < 1 || columns < 1 || rows > 16 || columns > 16) return FALSE;
  // Filled before the window is made, since size messages may arrive during creation and
  // RecalcLayout does nothing while the tables are empty.
  m_rowInfo.assign(static_cast<size_t>(rows), CRowColInfo{});
  m_columnInfo.assign(static_cast<size_t>(columns), CRowColInfo{});
  const char* className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)),
                                              reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  // Made empty: the parent's layout gives it its size, and that size change lays the panes out.
  return CreateEx(0, className, nullptr, style | WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                  parent, id);
}

// The sizes are stored before the view is made and stay even if that fails. Panes of one column
// share its ideal width, so the last call wins: 200 for row 0, then 150 for row 1 leaves 150.
// Nothing is laid out here; the view keeps its initial rectangle until the next RecalcLayout.
BOOL CSplitterWnd::CreateView(int row, int column, const CRuntimeClass* viewClass, SIZE initialSize,
                              CCreateContext* context) {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount() || !viewClass) {
    return FALSE;
  }
  m_columnInfo[static_cast<size_t>(column)].nIdealSize = initialSize.cx;
  m_rowInfo[static_cast<size_t>(row)].nIdealSize = initialSize.cy;
  CObject* object = viewClass->CreateObject();
  CWnd* view = dynamic_cast<CWnd*>(object);
  // Either no object was made or it is not a window; deleting null does nothing.
  if (!view) {
    delete object;
    return FALSE;
  }
  // A view that cannot be made deletes itself (PostNcDestroy).
  return view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                      CRect(0, 0, initialSize.cx, initialSize.cy), this,
                      static_cast<UINT>(IdFromRowCol(row, column)), context);
}

// at() throws std::out_of_range for a bad row, a negative one included, as the cast makes it huge.
void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
  const CRowColInfo& info = m_rowInfo.at(static_cast<size_t>(row));
  current = info.nCurSize;
  minimum = info.nMinSize;
}

// Stores the sizes without moving anything; they show after the next RecalcLayout.
void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
  CRowColInfo& info = m_rowInfo.at(static_cast<size_t>(row));
  info.nIdealSize = ideal;
  info.nMinSize = minimum;
}

void CSplitterWnd::GetColumnInfo(int column, int& current, int& minimum) const {
  const CRowColInfo& info = m_columnInfo.at(static_cast<size_t>(column));
  current = info.nCurSize;
  minimum = info.nMinSize;
}

void CSplitterWnd::SetColumnInfo(int column, int ideal, int minimum) {
  CRowColInfo& info = m_columnInfo.at(static_cast<size_t>(column));
  info.nIdealSize = ideal;
  info.nMinSize = minimum;
}

// Row 1, column 2 gives AFX_IDW_PANE_FIRST + 18. GetPane and IsChildPane rely on this same
// numbering.
int CSplitterWnd::IdFromRowCol(int row, int column) const {
  return AFX_IDW_PANE_FIRST + row * 16 + column;
}

CWnd* CSplitterWnd::GetPane(int row, int column) const {
  return FromHandlePermanent(::GetDlgItem(m_hWnd, IdFromRowCol(row, column)));
}

// Accepts direct children only, so a view inside a nested splitter is no pane of the outer one.
// Undoes IdFromRowCol: offset 18 is row 18 / 16 = 1, column 18 % 16 = 2. The outputs may be null
// and are left alone on FALSE.
BOOL CSplitterWnd::IsChildPane(CWnd* window, int* row, int* column) const {
  if (!window || ::GetParent(window->m_hWnd) != m_hWnd) return FALSE;
  const int id = window->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
  if (id < 0 || id / 16 >= GetRowCount() || id % 16 >= GetColumnCount()) return FALSE;
  if (row) *row = id / 16;
  if (column) *column = id % 16;
  return TRUE;
}

// Shares out total from first to last. With total 300, gap 4 and ideals of 100 and 100 before the
// last, the sizes are 100, 100 and 92. If the last needs at least 120, it gets 0 and the second
// grows to 100 + 92 + 4 = 196.
void CSplitterWnd::LayoutAxis(std::vector<CRowColInfo>& infos, int total, int gap) {
  int left = total > 0 ? total : 0;
  const size_t count = infos.size();
  for (size_t i = 0; i < count; ++i) {
    CRowColInfo& info = infos[i];
    if (i + 1 == count) {
      if (left < info.nMinSize && i > 0) {
        // Too small to be shown: the space goes to the one before.
        infos[i - 1].nCurSize += left + gap;
        info.nCurSize = 0;
      } else {
        info.nCurSize = left;
      }
      break;
    }
    // Below its minimum an entry is hidden, not held at the minimum. The ideal size itself is
    // kept, so a later layout can show it again.
    int size = info.nIdealSize < info.nMinSize ? 0 : info.nIdealSize;
    if (size < 0) size = 0;
    if (size > left) size = left;
    info.nCurSize = size;
    left -= size;
    left = left > gap ? left - gap : 0;
  }
}

void CSplitterWnd::RecalcLayout() {
  if (!m_hWnd || m_rowInfo.empty()) return;
  CRect client;
  GetClientRect(&client);
  LayoutAxis(m_rowInfo, client.Height(), m_cySplitterGap);
  LayoutAxis(m_columnInfo, client.Width(), m_cxSplitterGap);
  // The moves are collected and applied together. DeferWindowPos may return a different handle,
  // hence the reassignment on each call.
  HDWP batch = ::BeginDeferWindowPos(GetRowCount() * GetColumnCount());
  int y = 0;
  for (int row = 0; row < GetRowCount(); ++row) {
    const int height = m_rowInfo[static_cast<size_t>(row)].nCurSize;
    int x = 0;
    for (int column = 0; column < GetColumnCount(); ++column) {
      const int width = m_columnInfo[static_cast<size_t>(column)].nCurSize;
      // A cell without a window is skipped, yet x still advances, so its neighbours keep their
      // places.
      if (HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, column))) {
        const int paneWidth = width - 2 * m_cxBorder > 0 ? width - 2 * m_cxBorder : 0;
        const int paneHeight = height - 2 * m_cyBorder > 0 ? height - 2 * m_cyBorder : 0;
        batch = ::DeferWindowPos(batch, pane, nullptr, x + m_cxBorder, y + m_cyBorder, paneWidth,
                                 paneHeight, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      x += width + m_cxSplitterGap;
    }
    y += height + m_cySplitterGap;
  }
  ::EndDeferWindowPos(batch);
  // The strips have moved with the panes and need painting again.
  Invalidate();
}

// Must add up sizes and gaps just as RecalcLayout does, or the strips drift from the panes. Sizes
// 100 and 80 with gap 4 put the gap of index 1 at 184 to 188.
CRect CSplitterWnd::GapRect(bool afterRow, int index) const {
  CRect client;
  GetClientRect(&client);
  const std::vector<CRowColInfo>& infos = afterRow ? m_rowInfo : m_columnInfo;
  const int gap = afterRow ? m_cySplitterGap : m_cxSplitterGap;
  int start = 0;
  for (int i = 0; i <= index; ++i) start += infos[static_cast<size_t>(i)].nCurSize + (i < index ? gap : 0);
  return afterRow ? CRect(client.left, start, client.right, start + gap)
                  : CRect(start, client.top, start + gap, client.bottom);
}

// Rows are tested first, so where two gaps cross, the row gap is the one dragged.
int CSplitterWnd::HitTest(CPoint point) const {
  for (int row = 0; row + 1 < GetRowCount(); ++row) {
    if (GapRect(true, row).PtInRect(point)) return hSplitterBar1 + row;
  }
  for (int column = 0; column + 1 < GetColumnCount(); ++column) {
    if (GapRect(false, column).PtInRect(point)) return vSplitterBar1 + column;
  }
  return noHit;
}

void CSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType, const CRect& rect) {
  if (dc) dc->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

// Column strips are drawn after row strips and so cover them at the crossings.
void CSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  for (int row = 0; row + 1 < GetRowCount(); ++row) OnDrawSplitter(&dc, splitBar, GapRect(true, row));
  for (int column = 0; column + 1 < GetColumnCount(); ++column) {
    OnDrawSplitter(&dc, splitBar, GapRect(false, column));
  }
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point) {
  const int hit = HitTest(point);
  if (hit == noHit) return;
  m_tracking = hit;
  // With at most 16 columns the column codes end at 115, below hSplitterBar1, so one comparison
  // tells the two kinds apart.
  const bool row = hit >= hSplitterBar1;
  const int index = hit - (row ? hSplitterBar1 : vSplitterBar1);
  m_trackOrigin = row ? point.y : point.x;
  m_trackStartSize = (row ? m_rowInfo : m_columnInfo)[static_cast<size_t>(index)].nCurSize;
  SetCapture();
}

// The size is worked out from the start of the drag, not from the previous move, so clamping adds
// up no error: a start size of 100 pressed at 102 and moved to 130 gives 128. Pulling back also
// brings a hidden pane into view again.
void CSplitterWnd::OnMouseMove(UINT, CPoint point) {
  if (m_tracking == noHit) return;
  const bool row = m_tracking >= hSplitterBar1;
  const int index = m_tracking - (row ? hSplitterBar1 : vSplitterBar1);
  CRowColInfo& info = (row ? m_rowInfo : m_columnInfo)[static_cast<size_t>(index)];
  const int size = m_trackStartSize + ((row ? point.y : point.x) - m_trackOrigin);
  info.nIdealSize = size > 0 ? size : 0;
  RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint) {
  if (m_tracking == noHit) return;
  // Cleared before the release, which itself sends WM_CAPTURECHANGED to this window.
  m_tracking = noHit;
  ::ReleaseCapture();
}

// Ends the drag too when another window takes the capture, so later mouse moves resize nothing.
void CSplitterWnd::OnCaptureChanged(CWnd*) { m_tracking = noHit; }

BOOL CSplitterWnd::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // Child windows pass this message up to their parent; the window check leaves the panes' own
  // cursors alone.
  if (hitTest == HTCLIENT && window == this) {
    POINT point{};
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const int hit = HitTest(point);
    if (hit != noHit) {
      ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(hit >= hSplitterBar1 ? 32645 : 32644)));
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(window, hitTest, message);
}

// Sent straight to the frame window, past any splitter in between. TRUE is returned whether or not
// the frame had a handler.
BOOL CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  CFrameWnd* frame = GetParentFrame();
  if (!frame) return FALSE;
  ::SendMessageW(frame->m_hWnd, WM_COMMAND, wParam, lParam);
  return TRUE;
}

// Follows the same path as OnCommand, but hands the frame's answer back to the sender through
// result.
BOOL CSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
  CFrameWnd* frame = GetParentFrame();
  if (!frame) return FALSE;
  *result = ::SendMessageW(frame->m_hWnd, WM_NOTIFY, wParam, lParam);
  return TRUE;
}
