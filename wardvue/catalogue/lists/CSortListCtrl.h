#pragma once
// A report list that sorts its rows when a column header is clicked: each click flips the
// direction (the first one sorts descending) and sorts by the clicked column, as text or, for
// a column whose kind is "4", as numbers. Sorting can be switched off.
#include <windows.h>
#include <commctrl.h>

#include "mfc/controls/CListCtrl.h"
#include "mfc/core/CStringArray.h"

namespace catalogue {

class CSortListCtrl : public CListCtrl {
 public:
  // The kind of a column whose cells sort as numbers.
  static constexpr const char* kNumericKind = "4";

  // One kind per column from column 0; a column without one sorts as text.
  CStringArray m_columnKinds;

  void SetSortEnabled(BOOL enabled) { m_sortEnabled = enabled != FALSE; }
  int SortColumn() const { return m_sortColumn; }
  bool Ascending() const { return m_ascending; }

  // Below 0 when the row of a sorts before the row of b, 0 when they are equal, above 0 after.
  // Text compares byte by byte as unsigned values; a number that is no number reads as 0.
  static int CompareCells(const char* a, const char* b, bool numeric, bool ascending);

 protected:
  void OnColumnClick(NMHDR* header, LRESULT* result);
  void OnDeleteRow(NMHDR* header, LRESULT* result);
  bool IsNumericColumn(int column) const;
  // Sorts every row by the sort column in the current direction; item data stay with the rows.
  void SortRows();

  DECLARE_MESSAGE_MAP()

 private:
  int m_sortColumn = 0;
  bool m_ascending = true;
  bool m_sortEnabled = true;
};

}  // namespace catalogue
