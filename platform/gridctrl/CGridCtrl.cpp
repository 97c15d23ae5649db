/*
 * Keeps a grid's cells, columns, scroll position and selection, and turns mouse, scroll and edit
 * messages into changes of that state and notices to the parent window. Rows own their cells, and
 * each row holds as many cells as there are columns, which the index checks in CellAt rely on. Hit
 * testing, cell rectangles and the scroll bar all work from m_topRow, an offset counted from the
 * fixed rows, so changes to row counts or heights are followed by UpdateScrollBar. One in-place
 * editor serves the whole grid; m_editRow and m_editCol say which cell it covers, and structural
 * changes close it first because they can shift or remove that cell.
 */
#include "gridctrl/CGridCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "mfc/gdi/CDC.h"
#include "mfc/core/TextEdge.h"

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_VSCROLL()
  ON_WM_CAPTURECHANGED()
  ON_WM_GETDLGCODE()
  ON_MESSAGE(WM_SETFONT, &CGridCtrl::OnSetFontMessage)
  ON_MESSAGE(WM_GETFONT, &CGridCtrl::OnGetFontMessage)
  ON_MESSAGE(WM_GRID_EDIT_ENDED, &CGridCtrl::OnEditEnded)
END_MESSAGE_MAP()

CGridCtrl::CGridCtrl()
    : m_bkColor(::GetSysColor(COLOR_3DFACE)), m_textColor(::GetSysColor(COLOR_WINDOWTEXT)) {
  RegisterWindowClass();
}

CGridCtrl::~CGridCtrl() = default;

BOOL CGridCtrl::RegisterWindowClass() {
  WNDCLASSW existing{};
  HINSTANCE module = ::GetModuleHandleW(nullptr);
  // Constructing a second grid ends here, since the class is already registered for the module.
  if (::GetClassInfoW(module, kClassName, &existing)) return TRUE;
  WNDCLASSW wc{};
  // Global, so dialog templates of any module of the process find it; the procedure is the
  // system's, the object takes the window over when it is attached.
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = module;
  wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.lpszClassName = kClassName;
  // Losing a race to another registration of the same name still counts as success, because the
  // class is there to use either way.
  return ::RegisterClassW(&wc) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
  const CString className = AfxUtf8(kClassName);
  return CreateEx(0, className, nullptr, style, rect, parent, id);
}

// --- Shape -----------------------------------------------------------------------------------

CGridCtrl::Cell CGridCtrl::NewCell(int col) const {
  Cell cell;
  if (col >= 0 && col < GetColumnCount()) {
    const Column& column = m_columns[static_cast<size_t>(col)];
    cell.readOnly = FALSE;  // the column's flag is looked up, so later changes reach old rows
    // Colour and type are copied into the cell, unlike the read-only flag, so a later change of
    // the column must be written to the existing cells as well; SetColumnBkColor and SetColumnType
    // do that.
    cell.bkColor = column.bkColor;
    cell.type = column.type;
  }
  return cell;
}

CGridCtrl::Row CGridCtrl::NewRow() const {
  Row row;
  row.height = m_defaultRowHeight;
  for (int col = 0; col < GetColumnCount(); ++col) row.cells.push_back(NewCell(col));
  return row;
}

BOOL CGridCtrl::SetRowCount(int rows) {
  if (rows < 0) return FALSE;
  // The edit is dropped without a commit, as its row may be among those about to go.
  if (IsEditing()) EndEditing(FALSE);
  while (GetRowCount() < rows) m_rows.push_back(NewRow());
  // After the loop above there are at least `rows` rows, so this can only cut the surplus. With 5
  // rows and a request for 3, the loop adds nothing and the last two are removed here.
  m_rows.resize(static_cast<size_t>(rows));
  if (m_fixedRows > rows) m_fixedRows = rows;
  // A selection that reaches past the new end is cleared as a whole, not trimmed to the rows that
  // remain.
  if (m_selection.IsValid() && m_selection.maxRow >= rows) ClearSelection();
  UpdateScrollBar();
  Refresh();
  return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int cols) {
  if (cols < 0) return FALSE;
  if (IsEditing()) EndEditing(FALSE);
  // The columns are resized before the cells because NewCell reads the defaults of the new columns
  // from m_columns.
  m_columns.resize(static_cast<size_t>(cols));
  for (Row& row : m_rows) {
    while (static_cast<int>(row.cells.size()) < cols) row.cells.push_back(NewCell(static_cast<int>(row.cells.size())));
    row.cells.resize(static_cast<size_t>(cols));
  }
  if (m_fixedCols > cols) m_fixedCols = cols;
  if (m_selection.IsValid() && m_selection.maxCol >= cols) ClearSelection();
  Refresh();
  return TRUE;
}

BOOL CGridCtrl::SetFixedRowCount(int rows) {
  if (rows < 0) return FALSE;
  if (rows > GetRowCount()) SetRowCount(rows);
  m_fixedRows = rows;
  // m_topRow counts from the fixed rows, so an old offset would mean a different row once their
  // number changes; the view goes back to the top.
  m_topRow = 0;
  UpdateScrollBar();
  Refresh();
  return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int cols) {
  if (cols < 0) return FALSE;
  if (cols > GetColumnCount()) SetColumnCount(cols);
  m_fixedCols = cols;
  Refresh();
  return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= GetColumnCount() || width < 0) return FALSE;
  m_columns[static_cast<size_t>(col)].width = width;
  Refresh();
  return TRUE;
}

int CGridCtrl::GetColumnWidth(int col) const {
  return col >= 0 && col < GetColumnCount() ? m_columns[static_cast<size_t>(col)].width : 0;
}

BOOL CGridCtrl::SetRowHeight(int row, int height) {
  if (row < 0 || row >= GetRowCount() || height < 0) return FALSE;
  m_rows[static_cast<size_t>(row)].height = height;
  // The height decides how many rows fit on a page, so the scroll range has to be worked out
  // again.
  UpdateScrollBar();
  Refresh();
  return TRUE;
}

int CGridCtrl::GetRowHeight(int row) const {
  return row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)].height : 0;
}

int CGridCtrl::InsertRow(const char* heading, int row) {
  if (GetColumnCount() == 0) return -1;
  // A position outside the grid, not just -1, means append.
  if (row < 0 || row > GetRowCount()) row = GetRowCount();
  // Inserting directly below the fixed rows is allowed, but not between them, as m_fixedRows would
  // then cover a different set of rows.
  if (row < m_fixedRows) return -1;
  // Committed before the insertion, while m_editRow still names the right row.
  if (IsEditing()) EndEditing(TRUE);
  Row added = NewRow();
  added.cells[0].text = heading ? heading : "";
  m_rows.insert(m_rows.begin() + row, std::move(added));
  // A selection below the new row moves with its rows.
  if (m_selection.IsValid() && m_selection.minRow >= row) {
    // With rows 4 to 6 selected, inserting at 4 gives 5 to 7. Inserting at 5 leaves the range at 4
    // to 6.
    ++m_selection.minRow;
    ++m_selection.maxRow;
  }
  UpdateScrollBar();
  Refresh();
  return row;
}

BOOL CGridCtrl::DeleteRow(int row) {
  if (row < m_fixedRows || row >= GetRowCount()) return FALSE;
  // An open edit is committed unless it belongs to the row being deleted, whose text would be lost
  // anyway. This must happen before the erase shifts the row indexes.
  if (IsEditing()) EndEditing(row != m_editRow);
  m_rows.erase(m_rows.begin() + row);
  if (m_selection.IsValid()) {
    if (row < m_selection.minRow) {
      --m_selection.minRow;
      --m_selection.maxRow;
    } else if (row <= m_selection.maxRow) {
      // Deleting inside the selection shortens it: 3 to 5 becomes 3 to 4. A single selected row 3
      // becomes 3 to 2, which is empty, and is cleared.
      --m_selection.maxRow;
      if (m_selection.maxRow < m_selection.minRow || m_selection.maxRow >= GetRowCount()) ClearSelection();
    }
  }
  if (m_focus.row >= GetRowCount()) m_focus = CCellID();
  UpdateScrollBar();
  Refresh();
  return TRUE;
}

// An edit in progress is discarded, because SetRowCount ends it without a commit.
void CGridCtrl::DeleteNonFixedRows() { SetRowCount(m_fixedRows); }

// --- Cells -----------------------------------------------------------------------------------

CGridCtrl::Cell* CGridCtrl::CellAt(int row, int col) {
  // Callers depend on null for an index out of range. The returned pointer goes stale as soon as
  // rows or columns are added or removed, so it should not be kept.
  if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount()) return nullptr;
  return &m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
}

const CGridCtrl::Cell* CGridCtrl::CellAt(int row, int col) const {
  // The cast is sound because the non-const overload changes nothing; it merely looks the cell up.
  return const_cast<CGridCtrl*>(this)->CellAt(row, col);
}

BOOL CGridCtrl::SetItemText(int row, int col, const char* text) {
  Cell* cell = CellAt(row, col);
  if (!cell) return FALSE;
  cell->text = text ? text : "";
  RedrawCell(row, col);
  return TRUE;
}

CString CGridCtrl::GetItemText(int row, int col) const {
  const Cell* cell = CellAt(row, col);
  return cell ? cell->text : CString();
}

// Stores the value without a repaint, unlike SetItemText; the setters for background, image, type
// and check state do the same. Callers can set many cells and then refresh once.
BOOL CGridCtrl::SetItemTextColor(int row, int col, COLORREF color) {
  Cell* cell = CellAt(row, col);
  if (!cell) return FALSE;
  cell->textColor = color;
  return TRUE;
}

COLORREF CGridCtrl::GetItemTextColor(int row, int col) const {
  const Cell* cell = CellAt(row, col);
  return cell ? cell->textColor : CLR_DEFAULT;
}

BOOL CGridCtrl::SetItemBkColor(int row, int col, COLORREF color) {
  Cell* cell = CellAt(row, col);
  if (!cell) return FALSE;
  cell->bkColor = color;
  return TRUE;
}

COLORREF CGridCtrl::GetItemBkColor(int row, int col) const {
  const Cell* cell = CellAt(row, col);
  return cell ? cell->bkColor : CLR_DEFAULT;
}

BOOL CGridCtrl::SetItemImage(int row, int col, int image) {
  Cell* cell = CellAt(row, col);
  if (!cell) return FALSE;
  cell->image = image;
  return TRUE;
}

int CGridCtrl::GetItemImage(int row, int col) const {
  const Cell* cell = CellAt(row, col);
  return cell ? cell->image : -1;
}

BOOL CGridCtrl::SetItemData(int row, int col, LPARAM data) {
  Cell* cell = CellAt(row, col);
  if (!cell) return FALSE;
  cell->data = data;
  return TRUE;
}

LPARAM CGridCtrl::GetItemData(int row, int col) const {
  const Cell* cell = CellAt(row, col);
  return cell ? cell->data : 0;
}

BOOL CGridCtrl::SetCellType(int row, int col, GridCellType type) {
  Cell* cell = CellAt(row, col);
  if (!cell) return FALSE;
  // The editor was opened for the cell's old type, for instance in password mode, so it is closed
  // and its text kept before the type changes.
  if (IsEditing() && m_editRow == row && m_editCol == col) EndEditing(TRUE);
  cell->type = type;
  return TRUE;
}

GridCellType CGridCtrl::GetCellType(int row, int col) const {
  const Cell* cell = CellAt(row, col);
  return cell ? cell->type : GVCT_TEXT;
}

BOOL CGridCtrl::SetItemCheck(int row, int col, BOOL checked) {
  Cell* cell = CellAt(row, col);
  if (!cell) return FALSE;
  cell->checked = checked ? TRUE : FALSE;
  return TRUE;
}

BOOL CGridCtrl::GetItemCheck(int row, int col) const {
  const Cell* cell = CellAt(row, col);
  return cell ? cell->checked : FALSE;
}

BOOL CGridCtrl::SetItemReadOnly(int row, int col, BOOL readOnly) {
  Cell* cell = CellAt(row, col);
  if (!cell) return FALSE;
  cell->readOnly = readOnly;
  return TRUE;
}

BOOL CGridCtrl::IsCellEditable(int row, int col) const {
  const Cell* cell = CellAt(row, col);
  // CellAt also proves that col is in range, which makes the index into m_columns on the next line
  // valid.
  if (!cell || !m_editable || IsFixed(row, col) || cell->readOnly) return FALSE;
  if (m_columns[static_cast<size_t>(col)].readOnly) return FALSE;
  return cell->type != GVCT_CHECK;
}

// --- Columns ---------------------------------------------------------------------------------

void CGridCtrl::SetReadOnlyColumns(const char* list) {
  // The list replaces the earlier state instead of adding to it, so a null or empty list makes all
  // columns editable again.
  for (Column& column : m_columns) column.readOnly = FALSE;
  const std::string text = list ? list : "";
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    char* rest = nullptr;
    const long col = std::strtol(item.c_str(), &rest, 10);
    // An item counts only if strtol used all of it, so "1,,x,3" marks columns 1 and 3. Numbers
    // outside the grid are refused by SetColumnReadOnly.
    if (!item.empty() && rest && *rest == '\0') SetColumnReadOnly(static_cast<int>(col), TRUE);
    // Steps over the comma. For "1,2," the items start at 0 and 2, then start becomes 4, the
    // length of the text, and the loop ends without an empty last item.
    start = end + 1;
  }
}

BOOL CGridCtrl::SetColumnReadOnly(int col, BOOL readOnly) {
  if (col < 0 || col >= GetColumnCount()) return FALSE;
  m_columns[static_cast<size_t>(col)].readOnly = readOnly;
  // The text being typed is discarded, since the column no longer accepts changes.
  if (IsEditing() && m_editCol == col && readOnly) EndEditing(FALSE);
  return TRUE;
}

BOOL CGridCtrl::SetColumnBkColor(int col, COLORREF color) {
  if (col < 0 || col >= GetColumnCount()) return FALSE;
  m_columns[static_cast<size_t>(col)].bkColor = color;
  // Overwrites colours set on single cells of the column. Fixed rows are skipped, so headers keep
  // theirs.
  for (int row = m_fixedRows; row < GetRowCount(); ++row) CellAt(row, col)->bkColor = color;
  Refresh();
  return TRUE;
}

BOOL CGridCtrl::SetColumnType(int col, GridCellType type) {
  if (col < 0 || col >= GetColumnCount()) return FALSE;
  m_columns[static_cast<size_t>(col)].type = type;
  // Goes through SetCellType so that an editor open in this column is closed properly.
  for (int row = m_fixedRows; row < GetRowCount(); ++row) SetCellType(row, col, type);
  Refresh();
  return TRUE;
}

// --- Look ------------------------------------------------------------------------------------

void CGridCtrl::SetBkColor(COLORREF color) {
  m_bkColor = color;
  Refresh();
}

void CGridCtrl::SetTextColor(COLORREF color) {
  m_textColor = color;
  Refresh();
}

void CGridCtrl::SetGridLines(int lines) {
  m_gridLines = lines;
  Refresh();
}

CImageList* CGridCtrl::SetImageList(CImageList* images) {
  CImageList* previous = m_images;
  m_images = images;
  Refresh();
  return previous;
}

HFONT CGridCtrl::CurrentFont() const {
  return m_font ? m_font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// --- Selection -------------------------------------------------------------------------------

BOOL CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL redraw) {
  const CCellRange range(minRow, minCol, maxRow, maxCol);
  // A rejected range leaves the present selection as it was.
  if (!range.IsValid() || maxRow >= GetRowCount() || maxCol >= GetColumnCount()) return FALSE;
  m_selection = range;
  if (redraw) Refresh();
  return TRUE;
}

void CGridCtrl::ClearSelection() {
  // The focus cell and the Shift anchor are left alone, so a later Shift click still extends from
  // the old anchor.
  m_selection = CCellRange();
  Refresh();
}

void CGridCtrl::SelectOnClick(CCellID cell, bool extend) {
  // The anchor moves on a plain click and stays put on a Shift click. After a click on row 5 in
  // list mode, Shift on row 2 selects 2 to 5, and Shift on row 8 then selects 5 to 8.
  if (!extend || m_anchorRow < 0) {
    m_anchorRow = cell.row;
    m_anchorCol = cell.col;
  }
  const int firstRow = std::min(m_anchorRow, cell.row);
  const int lastRow = std::max(m_anchorRow, cell.row);
  if (m_listMode) {
    SetSelectedRange(firstRow, m_fixedCols, lastRow, GetColumnCount() - 1);
  } else {
    SetSelectedRange(firstRow, std::min(m_anchorCol, cell.col), lastRow, std::max(m_anchorCol, cell.col));
  }
  m_focus = cell;
}

// --- Geometry --------------------------------------------------------------------------------

BOOL CGridCtrl::GetCellRect(int row, int col, LPRECT rect) const {
  if (!CellAt(row, col) || !rect) return FALSE;
  int left = 0;
  // There is no horizontal scroll offset, so columns are laid out from the left edge of the client
  // area.
  for (int c = 0; c < col; ++c) left += GetColumnWidth(c);
  int top = 0;
  if (row < m_fixedRows) {
    for (int r = 0; r < row; ++r) top += GetRowHeight(r);
  } else {
    // With one fixed row and m_topRow 3, rows 1 to 3 are scrolled away and row 4 sits directly
    // below the header. At the default height of 19, row 4 has top 19 and row 5 has top 38.
    if (row < m_fixedRows + m_topRow) return FALSE;
    for (int r = 0; r < m_fixedRows; ++r) top += GetRowHeight(r);
    for (int r = m_fixedRows + m_topRow; r < row; ++r) top += GetRowHeight(r);
  }
  ::SetRect(rect, left, top, left + GetColumnWidth(col), top + GetRowHeight(row));
  if (m_hWnd) {
    CRect client;
    GetClientRect(&client);
    // A row counts as visible while its top edge is inside the client area, even if its lower part
    // is cut off. The rectangle has already been filled in when this fails.
    if (top >= client.bottom) return FALSE;
  }
  return TRUE;
}

CCellID CGridCtrl::GetCellFromPt(CPoint point) const {
  if (point.x < 0 || point.y < 0) return CCellID();
  int col = -1;
  for (int c = 0, left = 0; c < GetColumnCount(); ++c) {
    left += GetColumnWidth(c);
    // The right edge belongs to the next column: with widths of 64, x 63 hits column 0 and x 64
    // hits column 1. A column of width 0 can't be hit.
    if (point.x < left) {
      col = c;
      break;
    }
  }
  if (col < 0) return CCellID();
  int top = 0;
  for (int r = 0; r < m_fixedRows; ++r) {
    top += GetRowHeight(r);
    if (point.y < top) return CCellID(r, col);
  }
  // Starts at the first row on screen, matching the layout in GetCellRect; the two must change
  // together.
  for (int r = m_fixedRows + m_topRow; r < GetRowCount(); ++r) {
    top += GetRowHeight(r);
    if (point.y < top) return CCellID(r, col);
  }
  return CCellID();
}

int CGridCtrl::NonFixedRowsShown() const {
  if (!m_hWnd) return 0;
  CRect client;
  GetClientRect(&client);
  int height = client.Height();
  for (int r = 0; r < m_fixedRows; ++r) height -= GetRowHeight(r);
  int shown = 0;
  // Counts rows that fit completely. A client height of 100 less a header of 19 leaves 81, which
  // holds four rows of 19, and the remaining 5 pixels are not counted.
  for (int r = m_fixedRows + m_topRow; r < GetRowCount() && height >= GetRowHeight(r); ++r) {
    height -= GetRowHeight(r);
    ++shown;
  }
  // At least 1, even in a tiny window, so that paging still moves and EnsureVisible can bring a
  // row to the top.
  return std::max(shown, 1);
}

void CGridCtrl::UpdateScrollBar() {
  if (!m_hWnd) return;
  const int scrollable = GetRowCount() - m_fixedRows;
  // How many rows fit from the top, whatever the current scroll position.
  const int savedTop = m_topRow;
  // NonFixedRowsShown starts counting at m_topRow, so it is set to 0 for the measurement and
  // restored, limited to the new maximum, just below.
  m_topRow = 0;
  const int page = NonFixedRowsShown();
  const int maxTop = std::max(0, scrollable - page);
  m_topRow = std::min(savedTop, maxTop);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // Windows lets the thumb go no further than nMax - nPage + 1, which agrees with maxTop: 10
  // scrollable rows and a page of 4 give 9 - 4 + 1 = 6.
  info.nMax = std::max(scrollable - 1, 0);
  info.nPage = static_cast<UINT>(page);
  info.nPos = m_topRow;
  ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

void CGridCtrl::EnsureVisible(int row, int) {
  if (row < m_fixedRows || row >= GetRowCount()) return;
  // A row above the view becomes the top row. For one below, the view moves down a row at a time,
  // because row heights may differ and the number that fits changes with the top. With four rows
  // fitting, offset 6 seen from top 0 stops at top 3. The column is ignored, as the grid doesn't
  // scroll sideways.
  const int offset = row - m_fixedRows;
  if (offset < m_topRow) {
    m_topRow = offset;
  } else {
    while (offset >= m_topRow + NonFixedRowsShown() && m_topRow < offset) ++m_topRow;
  }
  UpdateScrollBar();
  Refresh();
}

BOOL CGridCtrl::RedrawCell(int row, int col) {
  CRect rect;
  if (!m_hWnd || !GetCellRect(row, col, &rect)) return FALSE;
  InvalidateRect(&rect, FALSE);
  return TRUE;
}

BOOL CGridCtrl::RedrawRow(int row) {
  if (!m_hWnd || row < 0 || row >= GetRowCount()) return FALSE;
  CRect rect;
  // Column 0 supplies just the vertical extent, which is then widened to the whole client area; a
  // grid without columns gets FALSE.
  if (!GetCellRect(row, 0, &rect)) return FALSE;
  CRect client;
  GetClientRect(&client);
  rect.left = client.left;
  rect.right = client.right;
  InvalidateRect(&rect, FALSE);
  return TRUE;
}

// --- Notifications and mouse -----------------------------------------------------------------

LRESULT CGridCtrl::Notify(UINT code, int row, int col) {
  NM_GRIDVIEW notice{};
  notice.hdr.hwndFrom = m_hWnd;
  notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  notice.hdr.code = code;
  notice.iRow = row;
  notice.iColumn = col;
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return 0;
  // The call returns after the parent has handled the notice, so the structure can live on the
  // stack, but the parent must not keep its address.
  return ::SendMessageW(parent, WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
}

void CGridCtrl::ToggleCheck(CCellID cell) {
  Cell* target = CellAt(cell.row, cell.col);
  // The pointer isn't checked: callers must pass a cell that was hit and is valid.
  target->checked = !target->checked;
  RedrawCell(cell.row, cell.col);
}

void CGridCtrl::OnLButtonDown(UINT flags, CPoint point) {
  // The edit is committed before anything else, so the parent hears of the new text before it
  // hears of the click.
  if (IsEditing()) EndEditing(TRUE);
  if (::GetFocus() != m_hWnd) SetFocus();
  const CCellID cell = GetCellFromPt(point);
  if (cell.IsValid() && !IsFixed(cell.row, cell.col)) {
    if (GetCellType(cell.row, cell.col) == GVCT_CHECK) ToggleCheck(cell);
    SelectOnClick(cell, (flags & MK_SHIFT) != 0);
    m_pressed = true;
    m_pressCell = cell;
    m_pressPoint = point;
    // The capture keeps mouse moves and the button release coming when the pointer leaves the
    // grid.
    SetCapture();
  }
  // Also sent for fixed cells and for clicks beside the cells, so the parent must check the row
  // and column. A check box has already toggled and the selection has changed by now, so the
  // handler reads the new state.
  Notify(GVN_CLICK, cell.row, cell.col);
}

void CGridCtrl::OnMouseMove(UINT flags, CPoint point) {
  if (!m_pressed || !(flags & MK_LBUTTON)) return;
  const int dx = std::abs(point.x - m_pressPoint.x);
  const int dy = std::abs(point.y - m_pressPoint.y);
  // The movement must exceed the system's drag distance: if that is 4 pixels, a move of 4 is still
  // a click and 5 starts a drag.
  if (dx <= ::GetSystemMetrics(SM_CXDRAG) && dy <= ::GetSystemMetrics(SM_CYDRAG)) return;
  const CCellID cell = m_pressCell;
  // Cleared so that one press gives at most one drag notice. The capture is released before the
  // notice, which leaves the parent free to take it for the drag.
  m_pressed = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // Reports the cell where the button went down, not the one now under the pointer.
  Notify(GVN_BEGINDRAG, cell.row, cell.col);
}

void CGridCtrl::OnLButtonUp(UINT, CPoint) {
  m_pressed = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// Another window taking the capture ends the press, since the button release may never reach the
// grid.
void CGridCtrl::OnCaptureChanged(CWnd*) { m_pressed = false; }

void CGridCtrl::OnLButtonDblClk(UINT, CPoint point) {
  const CCellID cell = GetCellFromPt(point);
  if (cell.IsValid() && !IsFixed(cell.row, cell.col) && GetCellType(cell.row, cell.col) == GVCT_CHECK) {
    // The second click of a quick pair arrives as a double click: it toggles like any click.
    ToggleCheck(cell);
    Notify(GVN_CLICK, cell.row, cell.col);
  }
  Notify(GVN_DBLCLK, cell.row, cell.col);
  // Checked after the notice, so if the parent makes the cell read-only in its double-click
  // handler, no editor opens.
  if (cell.IsValid() && IsCellEditable(cell.row, cell.col)) EditCell(cell.row, cell.col);
}

void CGridCtrl::OnRButtonDown(UINT, CPoint point) {
  // A right click neither selects nor moves the focus; the parent gets the cell and decides.
  const CCellID cell = GetCellFromPt(point);
  Notify(GVN_RCLICK, cell.row, cell.col);
}

BOOL CGridCtrl::OnMouseWheel(UINT, short delta, CPoint) {
  // Moves one row per wheel message whatever the size of delta, and shares the limits and edit
  // handling of OnVScroll.
  OnVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
  return TRUE;
}

void CGridCtrl::OnVScroll(UINT code, UINT, CScrollBar*) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ::GetScrollInfo(m_hWnd, SB_VERT, &info);
  int top = m_topRow;
  switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: top += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    // Taken from the scroll info because the position carried by the message has just 16 bits.
    case SB_THUMBPOSITION: top = info.nTrackPos; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = info.nMax; break;
    default: return;
  }
  const int maxTop = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
  // The cases above may overshoot freely: SB_BOTTOM asks for nMax, say 9, and with a page of 4 it
  // is brought back to 6.
  top = std::clamp(top, 0, maxTop);
  if (top == m_topRow) return;
  // The edit box was placed for the old scroll position, so it is closed before the rows move. The
  // test above keeps it open when nothing would scroll.
  if (IsEditing()) EndEditing(TRUE);
  m_topRow = top;
  UpdateScrollBar();
  Refresh();
}

void CGridCtrl::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A taller window fits more rows and lowers the largest offset, so m_topRow may be pulled back
  // here.
  UpdateScrollBar();
}

// Without these flags a dialog would use the arrow keys to move between its controls.
UINT CGridCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

LRESULT CGridCtrl::OnSetFontMessage(WPARAM font, LPARAM redraw) {
  // Just the handle is stored, so whoever sent the font must keep it alive while the grid uses it.
  m_font = reinterpret_cast<HFONT>(font);
  if (redraw) Refresh();
  return 0;
}

LRESULT CGridCtrl::OnGetFontMessage(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_font); }

// --- Editing ---------------------------------------------------------------------------------

BOOL CGridCtrl::EditCell(int row, int col) {
  if (!m_hWnd || !IsCellEditable(row, col)) return FALSE;
  if (IsEditing()) EndEditing(TRUE);
  // Scrolling comes before the rectangle is asked for, because GetCellRect fails for a row that is
  // out of view.
  EnsureVisible(row, col);
  CRect rect;
  if (!GetCellRect(row, col, &rect)) return FALSE;
  rect.DeflateRect(1, 1);
  m_editRow = row;
  m_editCol = col;
  const Cell* cell = CellAt(row, col);
  // Each opening gets a new generation number, which OnEditEnded uses to tell this editor's
  // message from that of an earlier one.
  if (!m_editor.Open(this, rect, cell->text, CurrentFont(), cell->type == GVCT_PASSWORD, ++m_editGeneration)) {
    m_editRow = m_editCol = -1;
    return FALSE;
  }
  return TRUE;
}

void CGridCtrl::EndEditing(BOOL commit) {
  if (!IsEditing()) return;
  const int row = m_editRow;
  const int col = m_editCol;
  // Marked as finished before the focus moves and the box is destroyed, so a nested call made
  // during those steps returns at once. The row and column were copied above for use afterwards.
  m_editRow = m_editCol = -1;
  CString text;
  m_editor.GetWindowText(text);
  // The focus comes back to the grid before the box goes, so no other window takes it.
  if (::GetFocus() == m_editor.m_hWnd) ::SetFocus(m_hWnd);
  m_editor.DestroyWindow();
  if (commit && CellAt(row, col)) {
    // Stored before the notice, so the parent can read the new text with GetItemText in its
    // handler.
    SetItemText(row, col, text);
    Notify(GVN_ENDLABELEDIT, row, col);
  }
  RedrawCell(row, col);
}

LRESULT CGridCtrl::OnEditEnded(WPARAM generation, LPARAM commit) {
  // A message from an earlier edit is ignored: if edit 3 has been closed and edit 4 is open, a
  // late message carrying 3 must not close 4.
  if (IsEditing() && generation == m_editGeneration) EndEditing(commit != 0);
  return 0;
}
