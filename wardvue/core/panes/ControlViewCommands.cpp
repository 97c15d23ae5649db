// The control view's tool bar commands, the menus under the bars' arrows and the name list's
// double click: the device list pane does the work on devices and groups, the catalogue's
// dialogs edit schedules, and a deleted schedule leaves the schedule file and the schedule
// tables through the catalogue's one-change delete.
#include "app/AppGlobals.h"
#include "app/ClientMessageBox.h"
#include "devices/list/CDeviceListPane.h"
#include "devices/list/CDeviceRecords.h"
#include "devices/list/DeviceWall.h"
#include "devices/list/RecordDeletes.h"
#include "helpers/ClientHelpers.h"
#include "language/CLanguage.h"
#include "mfc/gdi/CMenu.h"
#include "panelkit/records/CPublicSet.h"
#include "panes/CMyControlView.h"

void CMyControlView::OnAddDevice() {
  if (!m_deviceList) return;
  m_deviceList->OnAddDevice();
  RefillNameList();
}

void CMyControlView::OnSearchDevices() {
  if (!m_deviceList) return;
  m_deviceList->OnSearchDevices();
  RefillNameList();
}

void CMyControlView::OnModifyDevice() {
  if (!m_deviceList) return;
  m_deviceList->OnModifyDevice();
  RefillNameList();
}

void CMyControlView::OnDeleteDevices() {
  if (m_deviceList) m_deviceList->OnDeleteSelected();
}

void CMyControlView::OnStartDevices() {
  if (m_deviceList) m_deviceList->StartSelectedDevices();
}

void CMyControlView::OnStopDevices() {
  if (m_deviceList) m_deviceList->StopSelectedDevices();
}

void CMyControlView::OnDeleteAllDevices() {
  if (m_deviceList) m_deviceList->OnDeleteAll();
}

void CMyControlView::OnRenameDevice() {
  if (!m_deviceList) return;
  m_deviceList->OnRenameDevice();
  RefillNameList();
}

void CMyControlView::OnStartAllDevices() {
  if (m_deviceList) m_deviceList->OnStartAll();
}

void CMyControlView::OnStopAllVideo() {
  if (m_deviceList) m_deviceList->StopAll(TRUE);
}

// The arrow of a button with a menu: the menu opens below the button, the button's own command
// first and shown as the default; the chosen command comes back to this view.
void CMyControlView::OnToolBarDropDown(NMHDR* header, LRESULT* result) {
  *result = TBDDRET_DEFAULT;
  const auto* notice = reinterpret_cast<const NMTOOLBARA*>(header);
  const UINT menuId = DropDownMenuFor(static_cast<UINT>(notice->iItem));
  if (!menuId) return;
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  popup->SetDefaultItem(0, TRUE);
  TranslateMenuLabels(popup, g_language);
  RECT button{};
  if (!::SendMessageW(header->hwndFrom, TB_GETRECT, notice->iItem, reinterpret_cast<LPARAM>(&button))) return;
  ::MapWindowPoints(header->hwndFrom, nullptr, reinterpret_cast<POINT*>(&button), 2);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, button.left, button.bottom, this);
}

void CMyControlView::OnGroupDialog() {
  if (!m_deviceList) return;
  m_deviceList->ShowGroupDialog();
  m_listKind = kGroupList;
  RefillNameList();
}

void CMyControlView::OnGroupCycle() {
  if (m_deviceList) m_deviceList->StartGroupCycle();
}

void CMyControlView::OnStopAll() {
  if (m_deviceList) m_deviceList->StopAll(FALSE);
}

void CMyControlView::OnScheduleManager() {
  if (DeviceDialogs()) DeviceDialogs()->ScheduleManager(m_hWnd, m_listKind);
  RefillNameList();
}

void CMyControlView::OnEditSchedule() {
  const int row = m_nameList.GetSafeHwnd() ? m_nameList.GetSelectionMark() : -1;
  if (row < 0 || !DeviceDialogs()) return;
  const CString name = m_nameList.GetItemText(row, 1);
  if (name.IsEmpty()) return;
  DeviceDialogs()->DeviceEdit(m_hWnd, IDeviceDialogs::kModify, name,
                              m_listKind == kAlarmScheduleList ? IDeviceDialogs::kAlarmPage : IDeviceDialogs::kRecordPage);
}

std::vector<CString> CMyControlView::SelectedNames() const {
  std::vector<CString> names;
  if (!m_nameList.GetSafeHwnd()) return names;
  for (int row = m_nameList.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = m_nameList.GetNextItem(row, LVNI_SELECTED)) {
    const CString name = m_nameList.GetItemText(row, 1);
    if (!name.IsEmpty()) names.push_back(name);
  }
  return names;
}

// Each named schedule of the list's kind leaves the schedule file and its table in one change;
// the other kind's records of the same name stay. Schedules the file refused are named in one
// box and stay listed.
void CMyControlView::OnDeleteSchedules() {
  if (m_listKind != kRecordScheduleList && m_listKind != kAlarmScheduleList) return;
  CString refused;
  for (const CString& name : SelectedNames()) {
    if (!RemoveNamedSchedule(name, m_listKind == kAlarmScheduleList ? 1 : 0)) refused += "\r\n" + name;
  }
  RefillNameList();
  if (refused.IsEmpty()) return;
  const char* text = g_language.GetText(kDeleteRefusedKey);
  const char* caption = g_language.GetText("#0157");
  ClientMessageBox(m_hWnd, CString(text ? text : kDeleteRefusedKey) + refused, caption ? caption : "",
                   MB_OK | MB_ICONINFORMATION);
}

void CMyControlView::OnListDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  if (m_listKind != kGroupList || !m_deviceList) return;
  const int row = m_nameList.GetSelectionMark();
  if (row < 0) return;
  const CString group = m_nameList.GetItemText(row, 1);
  if (!group.IsEmpty()) m_deviceList->StartAllDevices(group);
}
