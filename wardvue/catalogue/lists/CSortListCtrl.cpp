/*
 * Sorts a list control's rows by the cells of the clicked column. A header click reaches
 * OnColumnClick, which flips the direction, notes the column and calls SortRows; that copies the
 * cell texts, and CompareRows hands them in pairs to CompareCells. Direction and column stay in
 * the object, so a later SortRows repeats the last order.
 */
#include "lists/CSortListCtrl.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace catalogue {

BEGIN_MESSAGE_MAP(CSortListCtrl, CListCtrl)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CSortListCtrl::OnColumnClick)
  ON_NOTIFY_REFLECT(LVN_DELETEITEM, &CSortListCtrl::OnDeleteRow)
END_MESSAGE_MAP()

int CSortListCtrl::CompareCells(const char* a, const char* b, bool numeric, bool ascending) {
  int order = 0;
  if (numeric) {
    const double x = std::strtod(a ? a : "", nullptr), y = std::strtod(b ? b : "", nullptr);
    // Comparing instead of subtracting keeps close values apart: 0.2 and 0.7 differ by less than
    // 1, which would become 0 as an int. strtod reads a leading number, so "12 kB" counts as 12.
    order = x < y ? -1 : (x > y ? 1 : 0);
  } else {
    // strcmp compares as unsigned char, so bytes above 127 sort after the ASCII ones.
    order = std::strcmp(a ? a : "", b ? b : "");
  }
  return ascending ? order : -order;
}

bool CSortListCtrl::IsNumericColumn(int column) const {
  return column >= 0 && column < m_columnKinds.GetSize() && m_columnKinds[column] == kNumericKind;
}

void CSortListCtrl::OnColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (!m_sortEnabled) return;
  m_ascending = !m_ascending;
  m_sortColumn = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
  HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
  SortRows();
  ::SetCursor(previous);
}

void CSortListCtrl::OnDeleteRow(NMHDR*, LRESULT* result) { *result = 0; }

namespace {

struct SortContext {
  std::vector<CString> texts;
  bool numeric;
  bool ascending;
};

int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM context) {
  const auto* sort = reinterpret_cast<const SortContext*>(context);
  return CSortListCtrl::CompareCells(sort->texts[first], sort->texts[second], sort->numeric, sort->ascending);
}

}  // namespace

void CSortListCtrl::SortRows() {
  // The rows' own item data are put aside while each row carries its old index, so the
  // comparison reads the texts taken before the sort.
  const int count = GetItemCount();
  SortContext context{{}, IsNumericColumn(m_sortColumn), m_ascending};
  std::vector<DWORD_PTR> data(count);
  for (int row = 0; row < count; ++row) {
    context.texts.push_back(GetItemText(row, m_sortColumn));
    data[row] = GetItemData(row);
    // Item data is what SortItems passes to CompareRows, so each row must carry its index into
    // context.texts during the sort.
    SetItemData(row, static_cast<DWORD_PTR>(row));
  }
  SortItems(&CompareRows, reinterpret_cast<DWORD_PTR>(&context));
  for (int row = 0; row < count; ++row) {
    const DWORD_PTR old = GetItemData(row);
    // Rows "b", "a", "c" with data 70, 80, 90 sort ascending to old indices 1, 0, 2; the first row
    // then gets data[1], its own 80, back.
    if (old < data.size()) SetItemData(row, data[old]);
  }
}

}  // namespace catalogue
