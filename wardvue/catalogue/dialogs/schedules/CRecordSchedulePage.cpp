/*
 * Adapts the schedule page to recording, where a row is a numbered time slot without weekday,
 * triggers or actions. The base class calls the hooks here to fill the list, open the slot editor
 * and renumber after a deletion.
 */
#include "dialogs/schedules/CRecordSchedulePage.h"

#include "CatalogueText.h"
#include "dialogs/schedules/CTimeSlotDialog.h"
#include "helpers/ClientHelpers.h"
#include "mfc/core/CStringArray.h"
#include "res/CatalogueResource.h"

namespace catalogue {

CRecordSchedulePage::CRecordSchedulePage()
    : CSchedulePage(IDD_RECORD_SCHEDULE, "#0230", ScheduleKind::kRecord) {}

void CRecordSchedulePage::SetUpColumns() {
  static const int widths[] = {40, 95, 95};
  CStringArray names;
  SplitString(Text("#0130"), &names, ',');
  for (int i = 0; i < 3; ++i) m_list.InsertColumn(i, i < names.GetSize() ? names[i] : CString(), LVCFMT_LEFT, widths[i]);
}

void CRecordSchedulePage::ShowStartingPeriods() {
  for (const CSchTime& period : m_start.periods) {
    CString number;
    // Count is read before the append, so the first row gets number 1.
    number.Format("%d", m_table.Count() + 1);
    m_table.Append({number, StartText(period, true), EndText(period, true)}, period);
  }
}

// Numbers are plain cell text: deleting the second of 1, 2, 3 leaves 1, 3, which this rewrites as
// 1, 2.
void CRecordSchedulePage::AfterRowsChanged() {
  for (int row = 0; row < m_table.Count(); ++row) {
    CString number;
    number.Format("%d", row + 1);
    m_table.SetText(row, 0, number);
  }
}

bool CRecordSchedulePage::Validate() {
  // An empty list is refused just for an enabled schedule.
  if (IsDlgButtonChecked(IDC_ENABLED) != BST_CHECKED || m_table.Count() > 0) return true;
  ShowRefusal(m_hWnd, FormatText("#0227", m_title));
  return false;
}

void CRecordSchedulePage::OpenEditor(int mode) {
  CTimeSlotDialog editor(mode, m_table, this);
  editor.DoModal();
}

}  // namespace catalogue
