/*
 * Connects a list of schedule names with a grid of devices: selecting a name ticks the devices
 * whose own schedule list contains it, and clicking a tick adds or removes that name for one
 * device. A change is worked out on a copy, stored, and written to the shared record once storing
 * has succeeded; otherwise the tick is put back. The kind set by the opener decides which table,
 * device field and editor page are used, and with an unknown kind the list stays empty and clicks
 * do nothing.
 */
#include "dialogs/schedules/CScheduleDialog.h"

#include <ctime>

#include "CatalogueText.h"
#include "devices/schedules/ScheduleMatch.h"
#include "dialogs/devices/CDeviceEditDialog.h"
#include "dialogs/devices/DeviceGrid.h"
#include "mfc/core/TextEdge.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/StDevInfo.h"
#include "devices/list/CDeviceRecords.h"
#include "records/DeviceRecord.h"
#include "records/ScheduleMembership.h"
#include "records/ScheduleRecords.h"
#include "records/ScheduleSetting.h"
#include "res/CatalogueResource.h"

namespace catalogue {

namespace {

constexpr int kCheckColumn = kDeviceGridCheckColumn;
constexpr int kNameColumn = kDeviceGridNameColumn;

ScheduleKind KindOf(int kind) {
  return kind == CScheduleDialog::kAlarmSchedules ? ScheduleKind::kAlarm : ScheduleKind::kRecord;
}

}  // namespace

BEGIN_MESSAGE_MAP(CScheduleDialog, CDialog)
  ON_BN_CLICKED(IDC_NEW_SCHEDULE, &CScheduleDialog::OnNewSchedule)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_SCHEDULE_LIST, &CScheduleDialog::OnScheduleSelected)
  ON_NOTIFY(GVN_CLICK, IDC_SCHEDULE_DEVICES, &CScheduleDialog::OnGridClick)
END_MESSAGE_MAP()

CScheduleDialog::CScheduleDialog() : CDialog(IDD_SCHEDULE_MANAGER, nullptr) {}

BOOL CScheduleDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateTexts(m_hWnd);
  // Both controls must be subclassed before the calls below use m_list and m_grid.
  m_list.SubclassDlgItem(IDC_SCHEDULE_LIST, this);
  m_grid.SubclassDlgItem(IDC_SCHEDULE_DEVICES, this);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_list.InsertColumn(0, Text("#0370"), LVCFMT_LEFT, 100);
  m_list.InsertColumn(1, Text("#0369"), LVCFMT_LEFT, 400);
  FillDeviceGrid(m_grid, m_devices, false);
  FillScheduleList();
  GetDlgItem(IDC_NEW_SCHEDULE)->EnableWindow(KnownKind());
  return TRUE;
}

void CScheduleDialog::FillScheduleList() {
  m_list.DeleteAllItems();
  if (!KnownKind()) return;
  const std::vector<CString> names = ScheduleTableNames(KindOf(m_kind));
  for (size_t i = 0; i < names.size(); ++i) {
    CString number;
    // Numbers shown here count from 0. The name goes in column 1, where SelectedSchedule reads it
    // back.
    number.Format("%i", static_cast<int>(i));
    const int row = m_list.InsertItem(static_cast<int>(i), number);
    m_list.SetItemText(row, 1, names[i]);
  }
}

CString CScheduleDialog::SelectedSchedule() const {
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  return row < 0 ? CString() : m_list.GetItemText(row, 1);
}

char* CScheduleDialog::ScheduleList(_stDEVINFO* device) const {
  return m_kind == kAlarmSchedules ? device->alarmSchedules : device->recordSchedules;
}

// Grid row i + 1 stands for m_devices[i], as FillDeviceGrid laid it out. This sets each tick
// afresh, so nothing remains from the schedule selected before.
void CScheduleDialog::ShowUsers() {
  const CString schedule = SelectedSchedule();
  for (size_t i = 0; i < m_devices.size(); ++i) {
    const bool uses = ListHasEntry(ScheduleList(m_devices[i]), schedule);
    m_grid.SetItemCheck(static_cast<int>(i) + 1, kCheckColumn, uses);
  }
  m_grid.Refresh();
}

void CScheduleDialog::OnScheduleSelected(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  // The XOR is nonzero when the selected bit itself flipped, so a mere focus change does not
  // redraw the ticks.
  if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
    ShowUsers();
}

void CScheduleDialog::OnGridClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<NM_GRIDVIEW*>(header);
  const int row = click->iRow;
  // Row 0 is the header and the row after the last device is empty; with 3 devices, rows 1 to 3
  // are accepted.
  if (!KnownKind() || click->iColumn != kCheckColumn || row < 1 || row > static_cast<int>(m_devices.size()))
    return;
  // The value read here is taken as the state the operator wants, so undoing the click means
  // setting its opposite.
  const bool checked = m_grid.GetItemCheck(row, kCheckColumn) != FALSE;
  const CString schedule = SelectedSchedule();
  const CString name = m_grid.GetItemText(row, kNameColumn);
  // The device is found by the name in the row, and if two records share an alias the later one is
  // taken.
  _stDEVINFO* device = nullptr;
  for (_stDEVINFO* candidate : m_devices)
    if (name == candidate->alias) device = candidate;
  if (schedule.IsEmpty() || !device) {
    m_grid.SetItemCheck(row, kCheckColumn, !checked);  // nothing changed: the box shows that
    m_grid.RedrawCell(row, kCheckColumn);
    return;
  }
  // Work on a copy, so that a full list or a failed store leaves the record in memory as it was.
  CString list = ScheduleList(device);
  const char* refusal = nullptr;
  if (checked) {
    if (!AddScheduleEntry(list, schedule)) refusal = kScheduleListFull;
  } else {
    RemoveScheduleEntry(list, schedule);
  }
  const char* field = m_kind == kAlarmSchedules ? "alarmtime" : "planrec";
  // Storing comes first and is skipped when the list was full. Both failures share the path below,
  // which restores the tick and shows the reason.
  if (!refusal && !SetDeviceField(device->alias, field, list)) refusal = kNotStored;
  if (refusal) {
    m_grid.SetItemCheck(row, kCheckColumn, !checked);
    m_grid.RedrawCell(row, kCheckColumn);
    ShowRefusal(m_hWnd, Text(refusal));
    return;
  }
  // Reached after a successful store. The write goes through m_records because other threads may
  // be reading the same text.
  WriteRecordText(m_records, ScheduleList(device), 180, list);
}

CString CScheduleDialog::NewName() const {
  // The callback answers true for a name that is taken: by a device, by an entry in the schedule
  // database or by a schedule of either kind. Both kinds are searched, so an alarm schedule does
  // not get the name of a record schedule.
  return NewScheduleName(m_kind == kAlarmSchedules, std::time(nullptr), [](const char* name) {
    if (DeviceExists(name) || CPublicSet::GetDbCount(name, ScheduleDbPath()) > 0) return true;
    for (ScheduleKind kind : {ScheduleKind::kAlarm, ScheduleKind::kRecord})
      for (const CString& used : ScheduleTableNames(kind))
        if (used == name) return true;
    return false;
  });
}

void CScheduleDialog::EditNewSchedule(const CString& name) {
  CDeviceEditDialog editor;
  editor.m_mode = CDeviceEditDialog::kAdd;
  editor.m_page = m_kind == kRecordSchedules ? CDeviceEditDialog::kRecordPage : CDeviceEditDialog::kAlarmPage;
  editor.m_name = name;
  editor.DoModal();
}

void CScheduleDialog::OnNewSchedule() {
  if (!KnownKind()) return;
  EditNewSchedule(NewName());
  // The list is read again however the editor was closed. Refilling drops the selection, so the
  // ticks have to be brought in line afterwards.
  FillScheduleList();
  ShowUsers();
}

}  // namespace catalogue
