/*
 * Lets the user set one start and end time of day and puts the pair into the page's period table.
 * OnInitDialog fills the pickers, and OnOK reads them back, checks them and then appends a row or
 * changes the selected one. Each refused entry returns before EndDialog, so the dialog stays open
 * for another try. The table is held by reference and must outlive the dialog.
 */
#include "dialogs/schedules/CTimeSlotDialog.h"

#include "CatalogueText.h"
#include "dialogs/schedules/PeriodTimes.h"
#include "records/ScheduleSetting.h"
#include "res/CatalogueResource.h"

namespace catalogue {

BEGIN_MESSAGE_MAP(CTimeSlotDialog, CDialog)
  ON_BN_CLICKED(IDC_SAVE, &CTimeSlotDialog::OnOK)
  ON_BN_CLICKED(IDC_CLOSE, &CTimeSlotDialog::OnCancel)
END_MESSAGE_MAP()

CTimeSlotDialog::CTimeSlotDialog(int mode, PeriodTable& table, CWnd* parent)
    : CDialog(IDD_TIME_SLOT, parent), m_mode(mode), m_table(table) {}

BOOL CTimeSlotDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateTexts(m_hWnd);
  SetPickerTime(m_hWnd, IDC_START_TIME, 0, 0, 0);
  SetPickerTime(m_hWnd, IDC_END_TIME, 23, 59, 59);
  const int row = m_table.SelectedRow();
  if (m_mode == kModify && row >= 0) ShowPeriodTimes(m_hWnd, IDC_START_TIME, IDC_END_TIME, m_table.At(row));
  return TRUE;
}

void CTimeSlotDialog::OnOK() {
  const SYSTEMTIME start = PickerTime(m_hWnd, IDC_START_TIME), end = PickerTime(m_hWnd, IDC_END_TIME);
  if (!StartsBeforeEnd(start, end)) {
    ShowRefusal(m_hWnd, Text("#0274"));
    return;
  }
  const CSchTime slot = RecordPeriod(start, end);
  const int selected = m_table.SelectedRow();
  // Modify mode hands over the index of the row being changed, add mode -1, which is no row.
  if (TimeSlotTaken(m_table.Periods(), slot, m_mode == kModify ? selected : -1)) {
    ShowRefusal(m_hWnd, Text("#0275"));
    return;
  }
  CString number;
  if (m_mode == kAdd) {
    // With 4 periods in the table the new row is numbered "5"; Append fails on a full table and
    // the dialog stays open.
    number.Format("%d", m_table.Count() + 1);
    if (!m_table.Append({number, StartText(slot, true), EndText(slot, true)}, slot)) return;
  } else {
    if (selected < 0) return;
    number.Format("%d", selected + 1);
    m_table.Change(selected, 0, {number, StartText(slot, true), EndText(slot, true)}, slot);
  }
  EndDialog(IDOK);
}

}  // namespace catalogue
