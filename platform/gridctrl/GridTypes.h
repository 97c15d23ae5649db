#pragma once
// What the grid control hands its parent and takes from its program: cell addresses and
// ranges, the notifications (WM_NOTIFY with row and column), the cell kinds and grid lines.
#include <windows.h>
#include <commctrl.h>

// Notification codes: the common click codes, and the grid's own for a drag and an edit.
constexpr UINT GVN_CLICK = NM_CLICK;
constexpr UINT GVN_DBLCLK = NM_DBLCLK;
constexpr UINT GVN_RCLICK = NM_RCLICK;
constexpr UINT GVN_BEGINDRAG = 0U - 880U;
constexpr UINT GVN_ENDLABELEDIT = 0U - 881U;

// The notification's block: iRow and iColumn of the cell concerned (-1 outside any cell).
struct NM_GRIDVIEW {
  NMHDR hdr;
  int iRow;
  int iColumn;
};

enum GridLines { GVL_NONE = 0, GVL_HORZ = 1, GVL_VERT = 2, GVL_BOTH = 3 };

// A text cell; a button cell holding one check box; a cell whose text is a secret, drawn and
// edited masked.
enum GridCellType { GVCT_TEXT = 0, GVCT_CHECK = 1, GVCT_PASSWORD = 2 };

struct CCellID {
  int row = -1;
  int col = -1;
  CCellID() = default;
  CCellID(int r, int c) : row(r), col(c) {}
  bool IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const CCellID& other) const { return row == other.row && col == other.col; }
};

// A block of cells, both ends included; invalid when empty.
struct CCellRange {
  int minRow = -1;
  int minCol = -1;
  int maxRow = -1;
  int maxCol = -1;
  CCellRange() = default;
  CCellRange(int r1, int c1, int r2, int c2) : minRow(r1), minCol(c1), maxRow(r2), maxCol(c2) {}
  bool IsValid() const { return minRow >= 0 && minCol >= 0 && maxRow >= minRow && maxCol >= minCol; }
  bool InRange(int row, int col) const {
    return IsValid() && row >= minRow && row <= maxRow && col >= minCol && col <= maxCol;
  }
  int GetMinRow() const { return minRow; }
  int GetMaxRow() const { return maxRow; }
  int GetMinCol() const { return minCol; }
  int GetMaxCol() const { return maxCol; }
};
