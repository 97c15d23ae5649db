/*
 * Runs in-place editing for a report list with one shared edit box that is moved from cell to
 * cell. Clicks and Enter lead through OpenCell to BeginEdit or, for a browse column, to Browse;
 * EndEdit writes the text back if asked and hides the box. m_row and m_column name the current
 * cell and outlast the edit, while m_position is the place among the edit columns from which
 * EditNextCell goes on. The box reports its focus, text and keys through the EditBox methods.
 * Header columns must exist before edit or browse columns are added, and CreateEditors makes the
 * box before its hooks run.
 */
#include "lists/CEditListCtrl.h"

#include <algorithm>

#include "shell/CFolderDialog.h"

namespace catalogue {

namespace {

DWORD BoxAlignment(const CStringArray& names, int column) {
  const CString name = column >= 0 && column < names.GetSize() ? names[column] : CString();
  if (name == "LVCFMT_CENTER") return ES_CENTER;
  if (name == "LVCFMT_RIGHT") return ES_RIGHT;
  return ES_LEFT;
}

// False for a null window too, which is what a focus loss brings when another program's window
// takes over. The edit then stays open with its typed text.
bool OfThisProcess(HWND window) {
  DWORD process = 0;
  return window && ::GetWindowThreadProcessId(window, &process) && process == ::GetCurrentProcessId();
}

}  // namespace

BEGIN_MESSAGE_MAP(CEditListCtrl, CSortListCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CEditListCtrl::OnHeaderClick)
  ON_NOTIFY_REFLECT(LVN_DELETEITEM, &CEditListCtrl::OnRowDeleted)
  ON_MESSAGE(CEditListCtrl::kEditNextCellMessage, &CEditListCtrl::OnEditNextCellMessage)
  ON_MESSAGE(CEditListCtrl::kEditorRectMessage, &CEditListCtrl::OnEditorRectMessage)
END_MESSAGE_MAP()

CEditListCtrl::CEditListCtrl() : m_editBox(*this) {}

CEditListCtrl::~CEditListCtrl() = default;

void CEditListCtrl::PreSubclassWindow() {
  CSortListCtrl::PreSubclassWindow();
  // In-place label editing of the control itself is switched off so that it does not compete with
  // the edit box. LVS_SHOWSELALWAYS keeps the selected row marked while the box has the focus.
  ModifyStyle(LVS_TYPEMASK | LVS_EDITLABELS | LVS_OWNERDRAWFIXED, LVS_REPORT | LVS_SHOWSELALWAYS);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
}

int CEditListCtrl::HeaderColumnCount() const {
  const HWND header = ListView_GetHeader(m_hWnd);
  return header ? Header_GetItemCount(header) : 0;
}

BOOL CEditListCtrl::AddColumn(std::vector<int>& columns, int column, int headerColumns) {
  if (column < 0 || column >= headerColumns) return FALSE;
  // The vectors must stay sorted, since LookUp and OnEnterKey search them by halving. Adding 3 to
  // {1, 4} finds the place of the 4 and gives {1, 3, 4}; adding 4 again changes nothing and still
  // returns TRUE.
  const auto at = std::lower_bound(columns.begin(), columns.end(), column);
  if (at == columns.end() || *at != column) columns.insert(at, column);
  return TRUE;
}

BOOL CEditListCtrl::AddEditColumn(int column) { return AddColumn(m_editColumns, column, HeaderColumnCount()); }

BOOL CEditListCtrl::AddBrowseColumn(int column) {
  // A browse column fills the cell to its left: column 0 has none.
  if (column == 0) return FALSE;
  return AddColumn(m_browseColumns, column, HeaderColumnCount());
}

bool CEditListCtrl::LookUp(int column, Mode* mode) const {
  const auto has = [column](const std::vector<int>& columns) {
    return std::binary_search(columns.begin(), columns.end(), column);
  };
  // Browse columns are asked first, so a column in both lists opens the folder picker. When the
  // column is in neither, *mode is left untouched.
  if (has(m_browseColumns)) {
    *mode = Mode::kBrowsing;
    return true;
  }
  if (has(m_editColumns)) {
    *mode = Mode::kEditing;
    return true;
  }
  return false;
}

bool CEditListCtrl::IsEditing() const { return m_editBox.m_hWnd && m_editBox.IsWindowVisible(); }

BOOL CEditListCtrl::CreateEditors() {
  if (!m_editBox.m_hWnd && !m_editBox.CreateBox(ES_LEFT)) return FALSE;
  OnCreateColumns();
  if (!OnLoadItems()) return FALSE;
  OnEditorsReady();
  return TRUE;
}

void CEditListCtrl::BeginEdit(int row, int column) {
  CRect cell;
  GetSubItemRect(row, column, LVIR_LABEL, cell);
  cell.left += 1;
  cell.bottom -= 1;
  // An edit control keeps the alignment it was made with: a cell of another alignment gets a
  // new box.
  const DWORD alignment = BoxAlignment(m_alignments, column);
  // ES_LEFT is 0, so a left-aligned box leaves 0 after the mask and matches a left-aligned cell;
  // only a real difference destroys the window.
  if (m_editBox.m_hWnd && (m_editBox.GetStyle() & (ES_CENTER | ES_RIGHT)) != alignment) m_editBox.DestroyWindow();
  if (!m_editBox.m_hWnd && !m_editBox.CreateBox(alignment)) return;
  m_row = row;
  m_column = column;
  m_editBox.MoveWindow(&cell, FALSE);
  // SetWindowText raises EN_CHANGE, and the flag keeps EditBoxChanged from reporting the cell's
  // own text as typing.
  m_editBox.m_settingText = true;
  m_editBox.SetWindowText(GetItemText(row, column));
  m_editBox.m_settingText = false;
  // The hook runs here and again through EditBoxGotFocus if SetFocus really moves the focus, so an
  // override must bear being called twice for one cell.
  OnBeginEdit(row, column);
  m_editBox.SetFocus();
  m_editBox.SetSel(0, -1);
  m_editBox.ShowWindow(SW_SHOW);
}

void CEditListCtrl::LeaveEditor() {
  // Hiding the focused box hands the focus to the list; that is no end of an edit of its own.
  m_ending = true;
  if (m_editBox.m_hWnd) m_editBox.ShowWindow(SW_HIDE);
  m_ending = false;
}

void CEditListCtrl::EndEdit(bool commit) {
  // Does nothing before the first cell is opened (m_column is -1) or while LeaveEditor is hiding
  // the box. Once the box is hidden IsEditing is false, so a second call with commit writes
  // nothing.
  if (m_ending || m_column < 0 || m_column >= HeaderColumnCount()) return;
  if (commit && IsEditing() && m_row < GetItemCount()) {
    CString text;
    m_editBox.GetWindowText(text);
    SetItemText(m_row, m_column, text);
  }
  LeaveEditor();
}

BOOL CEditListCtrl::PickFolder(const CString& start, CString& chosen) {
  CFolderDialog picker(start, BIF_RETURNONLYFSDIRS, m_hWnd);
  if (picker.DoModal() != IDOK) return FALSE;
  chosen = picker.GetFolderPath();
  return TRUE;
}

void CEditListCtrl::Browse(int row, int column) {
  m_row = row;
  m_column = column;
  // m_row and m_column already name the browse cell. LeaveEditor hides the box without storing its
  // text, which would otherwise land in that cell.
  LeaveEditor();
  if (column < 1) return;
  // The folder is read from and written to the cell on the left: browse column 3 works on column
  // 2. Forward slashes are turned round for the picker, so "D:/data" starts it at "D:\data".
  CString start = GetItemText(row, column - 1);
  start.Replace("/", "\\");
  CString chosen;
  if (PickFolder(start, chosen)) SetItemText(row, column - 1, chosen);
}

void CEditListCtrl::OpenCell(int row, int column, Mode mode) {
  m_mode = mode;
  const auto at = std::find(m_editColumns.begin(), m_editColumns.end(), column);
  // A click sets the point from which Enter moves on: with edit columns {1, 3}, a click in column
  // 3 makes m_position 1. A column that is only a browse column leaves the position alone.
  if (at != m_editColumns.end()) m_position = static_cast<int>(at - m_editColumns.begin());
  if (mode == Mode::kBrowsing)
    Browse(row, column);
  else
    BeginEdit(row, column);
}

void CEditListCtrl::OnLButtonDown(UINT flags, CPoint point) {
  if (GetSelectedCount() > 0) {
    LVHITTESTINFO hit{};
    hit.pt = point;
    SubItemHitTest(&hit);
    Mode mode;
    // The first click on a row falls through to the base class, which selects it; a later click on
    // the same row opens the cell. Column 0 never opens by mouse.
    if (hit.iItem >= 0 && hit.iItem == GetSelectionMark() && hit.iSubItem > 0 && LookUp(hit.iSubItem, &mode)) {
      // The old cell must be stored before OpenCell overwrites m_row and m_column. The box keeps
      // the focus as it moves between cells, so no focus loss would do it.
      if (mode == Mode::kEditing && IsEditing()) {
        OnBeforeEndEdit(m_row, m_column);
        EndEdit(m_editBox.m_commit);
      }
      OpenCell(hit.iItem, hit.iSubItem, mode);
      return;
    }
  }
  CSortListCtrl::OnLButtonDown(flags, point);
}

void CEditListCtrl::EditNextCell() {
  if (m_editColumns.empty()) return;
  // With edit columns {1, 3}, position 0 steps to 1 and opens column 3 of the same row; from
  // position 1 it wraps to 0 and opens column 1 of the next row.
  if (++m_position >= static_cast<int>(m_editColumns.size())) {
    m_position = 0;
    ++m_row;
  }
  // Rows are appended until m_row exists: moving on from the last edit cell of a 3-row list
  // creates row 3, empty.
  if (m_row < 0) m_row = 0;
  while (m_row >= GetItemCount()) InsertItem(GetItemCount(), "");
  const int column = m_editColumns[m_position];
  Mode mode = Mode::kEditing;
  LookUp(column, &mode);
  OpenCell(m_row, column, mode);
}

void CEditListCtrl::DeleteSelectedRows() {
  // Counts down because each deletion shifts the rows below it, which would make an upward loop
  // skip some.
  for (int row = GetItemCount() - 1; row >= 0; --row)
    if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) DeleteItem(row);
  if (GetItemCount() == 0) EndEdit(false);
  m_row = 0;
  Invalidate();
}

void CEditListCtrl::OnEditChar(int, int, UINT&) {}

void CEditListCtrl::OnCancelEdit(int, int) {
  if (m_mode == Mode::kEditing) m_editBox.m_commit = false;
}

void CEditListCtrl::OnEnterKey(int, int column) {
  if (std::binary_search(m_editColumns.begin(), m_editColumns.end(), column)) EndEdit(true);
}

void CEditListCtrl::OnBeginEdit(int, int) {
  if (m_mode == Mode::kEditing) m_editBox.m_commit = true;
}

LRESULT CEditListCtrl::GetEditorRect() {
  if (!m_editBox.m_hWnd) return -1;
  m_editBox.GetWindowRect(&m_editorRect);
  return 0;
}

void CEditListCtrl::EditBoxGotFocus() {
  m_editBox.m_commit = true;
  OnBeginEdit(m_row, m_column);
}

void CEditListCtrl::EditBoxLostFocus(HWND next) {
  // Moving the focus to another window of this program ends the edit and stores the text if
  // m_commit is set. The m_ending test ignores the focus loss that hiding the box causes.
  if (m_ending || !IsEditing() || !OfThisProcess(next)) return;
  OnBeforeEndEdit(m_row, m_column);
  EndEdit(m_editBox.m_commit);
}

void CEditListCtrl::EditBoxChanged() {
  if (!m_editBox.m_settingText) OnEditChange(m_row, m_column);
}

void CEditListCtrl::EditBoxCancelled() {
  OnCancelEdit(m_row, m_column);
  // The box is hidden without EndEdit, so the cell keeps the text it had before the edit.
  LeaveEditor();
}

BOOL CEditListCtrl::EditBoxKey(MSG* msg) {
  if (msg->message == WM_CHAR) {
    UINT character = static_cast<UINT>(msg->wParam);
    OnEditChar(m_row, m_column, character);
    // The message is still to be dispatched, so writing the character back makes the box receive
    // what OnEditChar left in it.
    msg->wParam = character;
    return FALSE;
  }
  if (msg->message != WM_KEYDOWN) return FALSE;
  switch (msg->wParam) {
    case VK_RETURN:
      // OnEnterKey stores the text while m_row and m_column still name this cell; the message
      // after it moves them on. Returning TRUE keeps Enter from the dialog, where it would press
      // the default button.
      if (m_mode == Mode::kEditing) OnEnterKey(m_row, m_column);
      SendMessage(kEditNextCellMessage);
      return TRUE;
    case VK_ESCAPE:
      m_editBox.SendMessage(CListEditBox::kCancelMessage);
      return TRUE;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
      OnNavigationKey(m_row, m_column, static_cast<UINT>(msg->wParam));
      return FALSE;
    default:
      return FALSE;
  }
}

BOOL CEditListCtrl::PreTranslateMessage(MSG* msg) {
  // Keys typed into the edit box pass through here as well, since it is a child window. The handle
  // test keeps Delete in the box from removing rows.
  if (msg->hwnd == m_hWnd && msg->message == WM_KEYDOWN) {
    if (msg->wParam == VK_DELETE) {
      DeleteSelectedRows();
      return TRUE;
    }
    if (msg->wParam == VK_RETURN) {
      const int mark = GetSelectionMark();
      m_row = mark < 0 || mark >= GetItemCount() ? 0 : mark;
      // EditNextCell steps the position first, so -1 lands on 0, the first edit column.
      m_position = -1;
      EditNextCell();
      return TRUE;
    }
  }
  return CSortListCtrl::PreTranslateMessage(msg);
}

void CEditListCtrl::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  // The box does not move with the cells, so scrolling closes it and drops the typed text.
  EndEdit(false);
  Invalidate();
  CSortListCtrl::OnVScroll(code, position, bar);
}

void CEditListCtrl::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  EndEdit(false);
  Invalidate();
  CSortListCtrl::OnHScroll(code, position, bar);
}

BOOL CEditListCtrl::OnMouseWheel(UINT flags, short delta, CPoint point) {
  EndEdit(false);
  Invalidate();
  return CSortListCtrl::OnMouseWheel(flags, delta, point);
}

void CEditListCtrl::OnHeaderClick(NMHDR* header, LRESULT* result) {
  // Sorting gives rows new indices, so the edit must end before m_row names another row. This map
  // entry takes the place of the base class's, hence the direct call to OnColumnClick.
  EndEdit(false);
  OnColumnClick(header, result);
}

void CEditListCtrl::OnRowDeleted(NMHDR*, LRESULT* result) {
  *result = 0;
  // Ends the edit without writing, as the deletion may shift the row that m_row names.
  EndEdit(false);
}

LRESULT CEditListCtrl::OnEditNextCellMessage(WPARAM, LPARAM) {
  EditNextCell();
  return 0;
}

LRESULT CEditListCtrl::OnEditorRectMessage(WPARAM, LPARAM) { return GetEditorRect(); }

}  // namespace catalogue
