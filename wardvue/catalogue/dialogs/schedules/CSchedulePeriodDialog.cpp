/*
 * Edits alarm periods for the page's table: adding makes one period for each ticked weekday with
 * the same times, triggers and actions, while modifying rewrites the selected row and keeps its
 * weekday. OnOK gathers the controls into bit masks, has Refusal check them and then changes the
 * table directly, so the caller gets its result through the table it passed in. A refused input
 * leaves the dialog open with everything as entered.
 */
#include "dialogs/schedules/CSchedulePeriodDialog.h"

#include "CatalogueText.h"
#include "dialogs/schedules/PeriodTimes.h"
#include "records/ScheduleSetting.h"
#include "res/CatalogueResource.h"

namespace catalogue {

namespace {

// Weekdays 1 (Sunday) to 7 (Saturday).
const int kDayBoxes[7] = {IDC_DAY_SUNDAY,   IDC_DAY_MONDAY, IDC_DAY_TUESDAY, IDC_DAY_WEDNESDAY,
                          IDC_DAY_THURSDAY, IDC_DAY_FRIDAY, IDC_DAY_SATURDAY};
// Array position equals bit number in the period's masks, in the same order as the boxes of
// CAlarmSchedulePage.
const int kTriggerBoxes[2] = {IDC_PERIOD_MOTION, IDC_PERIOD_INPUT};
const int kActionBoxes[3] = {IDC_PERIOD_SIREN, IDC_PERIOD_SNAPSHOT, IDC_PERIOD_RECORD};

}  // namespace

BEGIN_MESSAGE_MAP(CSchedulePeriodDialog, CDialog)
  ON_BN_CLICKED(IDC_SAVE, &CSchedulePeriodDialog::OnOK)
  ON_BN_CLICKED(IDC_CLOSE, &CSchedulePeriodDialog::OnCancel)
  ON_BN_CLICKED(IDC_INVERT_DAYS, &CSchedulePeriodDialog::OnInvert)
END_MESSAGE_MAP()

CSchedulePeriodDialog::CSchedulePeriodDialog(int mode, PeriodTable& table, CWnd* parent)
    : CDialog(IDD_SCHEDULE_PERIOD, parent), m_mode(mode), m_table(table) {}

BOOL CSchedulePeriodDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateTexts(m_hWnd);
  // The whole day is the default, and a period being modified replaces it below.
  SetPickerTime(m_hWnd, IDC_START_TIME, 0, 0, 0);
  SetPickerTime(m_hWnd, IDC_END_TIME, 23, 59, 59);
  const int row = m_table.SelectedRow();
  if (m_mode == kModify && row >= 0) {
    const CSchTime& period = m_table.At(row);
    ShowPeriodTimes(m_hWnd, IDC_START_TIME, IDC_END_TIME, period);
    const int day = period.GetWeekday();
    // Weekdays start at 1 and the array at 0, so day 3 ticks kDayBoxes[2], Tuesday. A value
    // outside 1 to 7 ticks nothing.
    if (day >= 1 && day <= 7) CheckDlgButton(kDayBoxes[day - 1], BST_CHECKED);
    // The weekday of an existing period is fixed. Changing it here could give two rows the same
    // day, which the add path refuses.
    for (int id : kDayBoxes) GetDlgItem(id)->EnableWindow(FALSE);
    GetDlgItem(IDC_INVERT_DAYS)->EnableWindow(FALSE);
    for (int i = 0; i < 2; ++i) CheckDlgButton(kTriggerBoxes[i], (period.GetTriggers() >> i) & 1);
    for (int i = 0; i < 3; ++i) CheckDlgButton(kActionBoxes[i], (period.GetActions() >> i) & 1);
  }
  return TRUE;
}

void CSchedulePeriodDialog::OnInvert() {
  for (int id : kDayBoxes) CheckDlgButton(id, Checked(id) ? BST_UNCHECKED : BST_CHECKED);
}

// Gives the key of the first failed check, or null when the input is acceptable, so the operator
// sees one message at a time.
const char* CSchedulePeriodDialog::Refusal(const SYSTEMTIME& start, const SYSTEMTIME& end,
                                           int days, int triggers, int actions) const {
  if (!StartsBeforeEnd(start, end)) return "#0172";
  if (!days) return "#0173";
  if (!triggers) return "#0174";
  if (!actions) return "#0175";
  return nullptr;
}

void CSchedulePeriodDialog::OnOK() {
  const SYSTEMTIME start = PickerTime(m_hWnd, IDC_START_TIME), end = PickerTime(m_hWnd, IDC_END_TIME);
  int days = 0, triggers = 0, actions = 0;
  // Bit day - 1 stands for a weekday: Sunday and Tuesday give 1 | 4 = 5.
  for (int i = 0; i < 7; ++i) days |= Checked(kDayBoxes[i]) ? 1 << i : 0;
  for (int i = 0; i < 2; ++i) triggers |= Checked(kTriggerBoxes[i]) ? 1 << i : 0;
  for (int i = 0; i < 3; ++i) actions |= Checked(kActionBoxes[i]) ? 1 << i : 0;
  if (const char* refusal = Refusal(start, end, days, triggers, actions)) {
    ShowRefusal(m_hWnd, Text(refusal));
    return;
  }
  if (m_mode == kAdd) {
    // The conflicts are gathered before anything is appended, so one weekday already in the table
    // refuses the whole request and the message can name each taken day.
    CString taken;
    for (int row = 0; row < m_table.Count(); ++row) {
      const int day = m_table.At(row).GetWeekday();
      if (day >= 1 && day <= 7 && (days & (1 << (day - 1)))) taken += m_table.Text(row, 0) + ";";
    }
    if (!taken.IsEmpty()) {
      ShowRefusal(m_hWnd, FormatText("#0176", taken));
      return;
    }
    int notAdded = 0;
    for (int day = 1; day <= 7; ++day) {
      if (!(days & (1 << (day - 1)))) continue;
      const CSchTime period = AlarmPeriod(day, start, end, triggers, actions);
      if (!m_table.Append({WeekdayName(day), StartText(period, false) + ":00", EndText(period, false) + ":00",
                           TriggerNames(triggers), ActionNames(actions)},
                          period)) {
        // Days appended earlier in the loop stay in the table, and the dialog still closes after
        // the message.
        ++notAdded;
      }
    }
    // The table holds at most 100 periods: the days past it are named by their count.
    if (notAdded) ShowRefusal(m_hWnd, FormatText(kDaysNotAdded, notAdded));
  } else {
    const int row = m_table.SelectedRow();
    if (row >= 0) {
      // The weekday comes from the row and not from the disabled boxes. Change starts at column 1,
      // which leaves the weekday name in column 0 untouched.
      const CSchTime period = AlarmPeriod(m_table.At(row).GetWeekday(), start, end, triggers, actions);
      m_table.Change(row, 1,
                     {StartText(period, false) + ":00", EndText(period, false) + ":00",
                      TriggerNames(triggers), ActionNames(actions)},
                     period);
    }
  }
  EndDialog(IDOK);
}

}  // namespace catalogue
