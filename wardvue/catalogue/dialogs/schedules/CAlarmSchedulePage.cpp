/*
 * Fills in the alarm side of the schedule page, where two radio buttons choose between one
 * all-time period built from the check boxes and the rows of the period table. The base class
 * calls the set-up hooks from its OnInitDialog, and the enabling rule runs after that because it
 * reads the radio buttons they set. Collect and Validate read the same controls, so the choice on
 * screen decides what is saved.
 */
#include "dialogs/schedules/CAlarmSchedulePage.h"

#include "CatalogueText.h"
#include "dialogs/schedules/CSchedulePeriodDialog.h"
#include "helpers/ClientHelpers.h"
#include "mfc/core/CStringArray.h"
#include "res/CatalogueResource.h"

namespace catalogue {

namespace {

// The position in these arrays is the bit number in a period's trigger and action masks, so
// reordering them would change the meaning of stored periods.
const int kTriggerBoxes[] = {IDC_TRIGGER_MOTION, IDC_TRIGGER_INPUT};
const int kActionBoxes[] = {IDC_ACTION_SIREN, IDC_ACTION_SNAPSHOT, IDC_ACTION_RECORD};

}  // namespace

BEGIN_MESSAGE_MAP(CAlarmSchedulePage, CSchedulePage)
  ON_BN_CLICKED(IDC_ALL_TIME, &CAlarmSchedulePage::OnArmChoice)
  ON_BN_CLICKED(IDC_SCHEDULE_ARMED, &CAlarmSchedulePage::OnArmChoice)
END_MESSAGE_MAP()

CAlarmSchedulePage::CAlarmSchedulePage()
    : CSchedulePage(IDD_ALARM_SCHEDULE, "#0229", ScheduleKind::kAlarm) {}

// Beside "Schedule armed", just above the list: 127 pixels down would cover the list's first
// rows in this page's layout.
CPoint CAlarmSchedulePage::ToolBarPosition() const {
  RECT list{};
  ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_PERIOD_LIST), &list);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&list), 2);
  // The bar's lower edge meets the list's top: a list starting at y = 120 puts the bar at y = 90.
  return CPoint(260, list.top - kToolBarHeight);
}

BOOL CAlarmSchedulePage::OnInitDialog() {
  CSchedulePage::OnInitDialog();
  ApplyEnablingRule();
  return TRUE;
}

void CAlarmSchedulePage::SetUpColumns() {
  static const int widths[] = {40, 70, 65, 85, 85};
  CStringArray names;
  SplitString(Text("#0113"), &names, ',');
  for (int i = 0; i < 5; ++i) m_list.InsertColumn(i, i < names.GetSize() ? names[i] : CString(), LVCFMT_LEFT, widths[i]);
}

// An all-time period is recognised by the first entry alone and is shown in the boxes, with the
// list left empty. Actions of 5 (binary 101) tick the siren and record boxes. Without any period
// neither radio button is chosen, and Validate refuses that state once the schedule is enabled.
void CAlarmSchedulePage::ShowStartingPeriods() {
  const std::vector<CSchTime>& periods = m_start.periods;
  if (!periods.empty() && periods.front().IsAllTime()) {
    CheckRadioButton(IDC_ALL_TIME, IDC_SCHEDULE_ARMED, IDC_ALL_TIME);
    const int triggers = periods.front().GetTriggers(), actions = periods.front().GetActions();
    for (int i = 0; i < 2; ++i) CheckDlgButton(kTriggerBoxes[i], (triggers >> i) & 1);
    for (int i = 0; i < 3; ++i) CheckDlgButton(kActionBoxes[i], (actions >> i) & 1);
    return;
  }
  if (periods.empty()) return;
  CheckRadioButton(IDC_ALL_TIME, IDC_SCHEDULE_ARMED, IDC_SCHEDULE_ARMED);
  for (const CSchTime& period : periods) {
    m_table.Append({WeekdayName(period.GetWeekday()), StartText(period, false), EndText(period, false),
                    TriggerNames(period.GetTriggers()), ActionNames(period.GetActions() & 7)},
                   period);
  }
}

// The boxes belong to "all time" and the tool bar with its list to "armed", so one side is enabled
// at a time. With neither chosen, the controls keep the state they have.
void CAlarmSchedulePage::ApplyEnablingRule() {
  const bool allTime = Checked(IDC_ALL_TIME), armed = Checked(IDC_SCHEDULE_ARMED);
  if (!allTime && !armed) return;
  for (int id : kTriggerBoxes) GetDlgItem(id)->EnableWindow(allTime);
  for (int id : kActionBoxes) GetDlgItem(id)->EnableWindow(allTime);
  if (allTime && m_series == 'Q') GetDlgItem(IDC_TRIGGER_MOTION)->EnableWindow(FALSE);
  EnableToolBarAndList(armed);
}

void CAlarmSchedulePage::SetSeries(char series) {
  m_series = series;
  const bool noMotion = series == 'Q', noInput = series == 'M';
  // The tick is cleared before the box is hidden, because Collect and Validate read hidden boxes
  // too. Changing back to another series shows the box again, but unticked.
  if (noMotion) CheckDlgButton(IDC_TRIGGER_MOTION, BST_UNCHECKED);
  if (noInput) CheckDlgButton(IDC_TRIGGER_INPUT, BST_UNCHECKED);
  GetDlgItem(IDC_TRIGGER_MOTION)->ShowWindow(noMotion ? SW_HIDE : SW_SHOW);
  GetDlgItem(IDC_TRIGGER_INPUT)->ShowWindow(noInput ? SW_HIDE : SW_SHOW);
  ApplyEnablingRule();
}

ScheduleSetting CAlarmSchedulePage::Collect() const {
  ScheduleSetting setting;
  setting.enabled = Checked(IDC_ENABLED);
  // The radio button picks the source and the other side is ignored, even if it still holds ticks
  // or rows. Ticking siren and record gives actions 1 | 4 = 5.
  if (Checked(IDC_ALL_TIME)) {
    int triggers = 0, actions = 0;
    for (int i = 0; i < 2; ++i) triggers |= Checked(kTriggerBoxes[i]) ? 1 << i : 0;
    for (int i = 0; i < 3; ++i) actions |= Checked(kActionBoxes[i]) ? 1 << i : 0;
    setting.periods.push_back(AllTimePeriod(triggers, actions));
  } else if (Checked(IDC_SCHEDULE_ARMED)) {
    setting.periods = m_table.Periods();
  }
  return setting;
}

bool CAlarmSchedulePage::Validate() {
  // A schedule that is switched off passes unchecked, so it can be saved while incomplete.
  if (!Checked(IDC_ENABLED)) return true;
  const char* refusal = nullptr;
  if (Checked(IDC_ALL_TIME)) {
    const bool trigger = Checked(IDC_TRIGGER_MOTION) || Checked(IDC_TRIGGER_INPUT);
    const bool action = Checked(IDC_ACTION_SIREN) || Checked(IDC_ACTION_SNAPSHOT) || Checked(IDC_ACTION_RECORD);
    if (!trigger)
      refusal = "#0223";
    else if (!action)
      refusal = "#0224";
  } else if (Checked(IDC_SCHEDULE_ARMED)) {
    if (m_table.Count() == 0) refusal = "#0225";
  } else {
    refusal = "#0222";
  }
  if (!refusal) return true;
  ShowRefusal(m_hWnd, FormatText(refusal, m_title));
  return false;
}

void CAlarmSchedulePage::OpenEditor(int mode) {
  CSchedulePeriodDialog editor(mode, m_table, this);
  editor.DoModal();
}

}  // namespace catalogue
