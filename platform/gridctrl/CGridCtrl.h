#pragma once
// A grid of text cells with fixed header rows and columns, drawn by itself: per-cell text and
// background colours, one image and one data value per cell, check-box cells that toggle on a
// click, password cells drawn as one "*" per character, read-only columns, in-place editing,
// whole-row selection (list mode) and click, double-click, right-click and drag notices to the
// parent (NM_GRIDVIEW). Texts are UTF-8.
//
// A dialog template names the window class CGridCtrl::kClassName; constructing any CGridCtrl
// registers it, and DDX_Control (or SubclassDlgItem) attaches the object. Like every window it
// belongs to its thread: other threads post their changes to the owning window.
#include <memory>
#include <vector>

#include "gridctrl/CGridInPlaceEdit.h"
#include "gridctrl/GridTypes.h"
#include "mfc/gdi/CImageList.h"
#include "mfc/window/CWnd.h"

class CGridCtrl : public CWnd {
 public:
  static constexpr const wchar_t* kClassName = L"WvGridCtrl";
  static constexpr int kDefaultRowHeight = 19;
  static constexpr int kDefaultColumnWidth = 64;

  CGridCtrl();
  ~CGridCtrl() override;

  // Registers the window class (once per process); the constructor calls it.
  static BOOL RegisterWindowClass();
  BOOL Create(const RECT& rect, CWnd* parent, UINT id,
              DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);

  // --- Shape ---------------------------------------------------------------------------------
  BOOL SetRowCount(int rows);  // new rows take the columns' defaults
  BOOL SetColumnCount(int cols);
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  BOOL SetFixedRowCount(int rows);  // 0 or 1 in practice; fixed rows are never edited
  BOOL SetFixedColumnCount(int cols);
  int GetFixedRowCount() const { return m_fixedRows; }
  int GetFixedColumnCount() const { return m_fixedCols; }
  BOOL SetColumnWidth(int col, int width);
  int GetColumnWidth(int col) const;
  BOOL SetRowHeight(int row, int height);
  int GetRowHeight(int row) const;
  void SetDefaultRowHeight(int height) { m_defaultRowHeight = height; }
  // Inserts before `row` (-1: at the end); the text goes into column 0. Returns the new row or
  // -1.
  int InsertRow(const char* heading, int row = -1);
  BOOL DeleteRow(int row);
  void DeleteNonFixedRows();

  // --- Cells ---------------------------------------------------------------------------------
  BOOL SetItemText(int row, int col, const char* text);
  CString GetItemText(int row, int col) const;  // the real text, also of a password cell
  BOOL SetItemTextColor(int row, int col, COLORREF color);  // CLR_DEFAULT: the grid's
  COLORREF GetItemTextColor(int row, int col) const;
  BOOL SetItemBkColor(int row, int col, COLORREF color);  // CLR_DEFAULT: the column's, else the grid's
  COLORREF GetItemBkColor(int row, int col) const;
  BOOL SetItemImage(int row, int col, int image);  // -1: none
  int GetItemImage(int row, int col) const;
  BOOL SetItemData(int row, int col, LPARAM data);
  LPARAM GetItemData(int row, int col) const;
  BOOL SetCellType(int row, int col, GridCellType type);
  GridCellType GetCellType(int row, int col) const;
  BOOL SetItemCheck(int row, int col, BOOL checked);  // check-box cells
  BOOL GetItemCheck(int row, int col) const;
  BOOL SetItemReadOnly(int row, int col, BOOL readOnly);
  // Whether a double click opens an editor on the cell: not for fixed or read-only cells,
  // check-box cells, or a grid that is not editable.
  BOOL IsCellEditable(int row, int col) const;

  // --- Columns: what every non-fixed cell of the column takes, now and in new rows ---------
  // "1,2,4,5,": the listed columns are read-only; the others become editable again.
  void SetReadOnlyColumns(const char* list);
  BOOL SetColumnReadOnly(int col, BOOL readOnly);
  BOOL SetColumnBkColor(int col, COLORREF color);
  BOOL SetColumnType(int col, GridCellType type);

  // --- Look ------------------------------------------------------------------------------------
  void SetBkColor(COLORREF color);  // the grid's background and its cells' default
  COLORREF GetBkColor() const { return m_bkColor; }
  void SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return m_textColor; }
  void SetGridLines(int lines);  // GVL_*
  int GetGridLines() const { return m_gridLines; }
  void SetGridLineColor(COLORREF color) { m_gridLineColor = color; }
  CImageList* SetImageList(CImageList* images);  // not owned; returns the previous one
  CImageList* GetImageList() const { return m_images; }

  // --- Behaviour -------------------------------------------------------------------------------
  void SetEditable(BOOL editable) { m_editable = editable; }
  BOOL IsEditable() const { return m_editable; }
  // List mode: a click selects whole rows (Shift extends from the last clicked row).
  void SetListMode(BOOL listMode) { m_listMode = listMode; }
  BOOL GetListMode() const { return m_listMode; }

  // --- Selection -------------------------------------------------------------------------------
  CCellRange GetSelectedCellRange() const { return m_selection; }
  BOOL SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL redraw = TRUE);
  void ClearSelection();
  BOOL IsCellSelected(int row, int col) const { return m_selection.InRange(row, col); }
  CCellID GetFocusCell() const { return m_focus; }

  // --- Geometry and drawing ------------------------------------------------------------------
  // The cell's rectangle in client coordinates; FALSE when it is scrolled out of view.
  BOOL GetCellRect(int row, int col, LPRECT rect) const;
  CCellID GetCellFromPt(CPoint point) const;
  void EnsureVisible(int row, int col);
  BOOL RedrawCell(int row, int col);
  BOOL RedrawRow(int row);
  void Refresh() {
    if (m_hWnd) Invalidate(FALSE);
  }

  // --- In-place editing ------------------------------------------------------------------------
  BOOL EditCell(int row, int col);
  void EndEditing(BOOL commit = TRUE);
  BOOL IsEditing() const { return m_editRow >= 0; }
  CGridInPlaceEdit* GetEditor() { return IsEditing() ? &m_editor : nullptr; }


 protected:
  struct Cell {
    CString text;
    COLORREF textColor = CLR_DEFAULT;
    COLORREF bkColor = CLR_DEFAULT;
    int image = -1;
    LPARAM data = 0;
    GridCellType type = GVCT_TEXT;
    BOOL checked = FALSE;
    BOOL readOnly = FALSE;
  };
  struct Row {
    int height = kDefaultRowHeight;
    std::vector<Cell> cells;
  };
  struct Column {
    int width = kDefaultColumnWidth;
    BOOL readOnly = FALSE;
    COLORREF bkColor = CLR_DEFAULT;
    GridCellType type = GVCT_TEXT;
  };

  Cell* CellAt(int row, int col);
  const Cell* CellAt(int row, int col) const;
  Row NewRow() const;
  Cell NewCell(int col) const;
  bool IsFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
  int NonFixedRowsShown() const;
  void UpdateScrollBar();
  LRESULT Notify(UINT code, int row, int col);
  void SelectOnClick(CCellID cell, bool extend);
  void ToggleCheck(CCellID cell);
  HFONT CurrentFont() const;

  // Painting (CGridCtrlPaint.cpp).
  void DrawGrid(CDC* dc, const CRect& client);
  void DrawCell(CDC* dc, int row, int col, const CRect& rect);
  void DrawCellText(CDC* dc, const Cell& cell, CRect rect, COLORREF color);

  // Handlers.
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  void OnCaptureChanged(CWnd* window);
  UINT OnGetDlgCode();
  LRESULT OnSetFontMessage(WPARAM font, LPARAM redraw);
  LRESULT OnGetFontMessage(WPARAM, LPARAM);
  LRESULT OnEditEnded(WPARAM generation, LPARAM commit);
  DECLARE_MESSAGE_MAP()

  std::vector<Row> m_rows;
  std::vector<Column> m_columns;
  int m_fixedRows = 0;
  int m_fixedCols = 0;
  int m_defaultRowHeight = kDefaultRowHeight;
  int m_topRow = 0;  // first non-fixed row shown, as an offset from the fixed rows

  COLORREF m_bkColor;
  COLORREF m_textColor;
  COLORREF m_gridLineColor = RGB(192, 192, 192);
  int m_gridLines = GVL_BOTH;
  CImageList* m_images = nullptr;
  HFONT m_font = nullptr;

  BOOL m_editable = TRUE;
  BOOL m_listMode = FALSE;
  CCellRange m_selection;
  CCellID m_focus;
  int m_anchorRow = -1;
  int m_anchorCol = -1;

  // A press on a cell may become a drag once the mouse moves far enough with the button down.
  bool m_pressed = false;
  CCellID m_pressCell;
  CPoint m_pressPoint;

  CGridInPlaceEdit m_editor;
  int m_editRow = -1;
  int m_editCol = -1;
  UINT m_editGeneration = 0;
};
