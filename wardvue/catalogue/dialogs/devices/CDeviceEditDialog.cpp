/*
 * Hosts three child pages in one frame and saves the one m_page names, as a new or a changed item
 * depending on m_mode. All three pages are created whichever is shown, because the general page
 * supplies the series letter that the choice of page and the alarm page depend on. OnSave checks
 * the name when adding, then either hands over to SaveSchedulePage or validates and saves the
 * general page, which can stay open for another device.
 */
#include "dialogs/devices/CDeviceEditDialog.h"

#include "CatalogueText.h"
#include "panelkit/records/CPublicSet.h"
#include "panes/DeviceListReceiver.h"
#include "records/CatalogueChecks.h"
#include "devices/list/CDeviceRecords.h"
#include "records/DeviceRecord.h"
#include "res/CatalogueResource.h"

namespace catalogue {

BEGIN_MESSAGE_MAP(CDeviceEditDialog, CNewDialog)
  ON_WM_PAINT()
  ON_BN_CLICKED(IDC_SAVE, &CDeviceEditDialog::OnSave)
  ON_BN_CLICKED(IDC_CLOSE, &CDeviceEditDialog::OnClose)
END_MESSAGE_MAP()

CDeviceEditDialog::CDeviceEditDialog() : CNewDialog(IDD_DEVICE_EDIT, nullptr) {}

BOOL CDeviceEditDialog::OnInitDialog() {
  CNewDialog::OnInitDialog();
  SetDlgItemText(IDC_NAME, m_name);
  // These text keys have to be set before TranslateTexts runs below, which puts the wording in
  // their place.
  if (SchedulePage()) {
    SetDlgItemText(IDC_NAME_LABEL, "#0369");
    SetWindowText(Adding() ? "#0373" : "#0374");
  } else {
    SetWindowText(Adding() ? "#0091" : "#0092");
  }
  TranslateTexts(m_hWnd);
  GetDlgItem(IDC_ADD_CONTINUE)->EnableWindow(Adding());
  SendDlgItemMessageW(m_hWnd, IDC_NAME, EM_LIMITTEXT,
                      SchedulePage() ? kMaxScheduleNameBytes : kMaxDeviceNameBytes, 0);
  // The name is fixed when modifying, because saving uses it to find the stored record.
  SendDlgItemMessageW(m_hWnd, IDC_NAME, EM_SETREADONLY, Adding() ? FALSE : TRUE, 0);

  CRect area;
  GetDlgItem(IDC_PAGE_TABS)->GetWindowRect(&area);
  // GetWindowRect answers in screen coordinates, but the child pages are placed in this dialog's
  // client coordinates.
  ScreenToClient(&area);
  m_general.CreatePage(this, area, m_name);
  m_alarm.CreatePage(this, area, m_name);
  m_record.CreatePage(this, area, m_name);

  int shown = m_page;
  if (m_general.SelectedSeries() == 'N') shown = kGeneralPage;
  if (shown == kAlarmPage) m_alarm.SetSeries(m_general.SelectedSeries());
  m_general.ShowWindow(shown == kGeneralPage ? SW_SHOW : SW_HIDE);
  m_alarm.ShowWindow(shown == kAlarmPage ? SW_SHOW : SW_HIDE);
  m_record.ShowWindow(shown == kRecordPage ? SW_SHOW : SW_HIDE);
  return TRUE;
}

CSchedulePage& CDeviceEditDialog::RequestedSchedulePage() {
  if (m_page == kAlarmPage) return m_alarm;
  return m_record;
}

bool CDeviceEditDialog::NewNameAccepted(const CString& name) {
  if (SchedulePage()) {
    if (!IsValidScheduleName(name)) {
      ShowRefusal(m_hWnd, Text(kBadScheduleName));
      return false;
    }
    // A device's own schedule is kept under the device's name, so a named schedule may not share a
    // name with a device, nor with a schedule already stored.
    if (DeviceExists(name) || CPublicSet::GetDbCount(name, ScheduleDbPath()) > 0) {
      ShowRefusal(m_hWnd, Text("#0234"));
      return false;
    }
    return true;
  }
  if (!IsValidDeviceName(name)) {
    ShowRefusal(m_hWnd, Text(kBadDeviceName));
    return false;
  }
  if (!FindDeviceNameIgnoringCase(name).IsEmpty()) {
    ShowRefusal(m_hWnd, Text("#0234"));
    return false;
  }
  return true;
}

// A refusal keeps the dialog open. The list is told just when something was saved and the name
// belongs to a device; a named schedule has no row there.
void CDeviceEditDialog::SaveSchedulePage(const CString& name) {
  CSchedulePage& page = RequestedSchedulePage();
  if (!page.Validate()) return;
  const int result = page.Save(name);
  if (result == CSchedulePage::kRefused) return;
  if (result == CSchedulePage::kSaved && m_owner && DeviceExists(name)) {
    const ScheduleSetting saved = page.Starting();
    DeviceUpdate update;
    update.enabled = saved.enabled;
    update.periods = saved.periods;
    m_owner->UpdateDeviceRecord(name, m_page == kAlarmPage ? DeviceListReceiver::kAlarmSchedule
                                                           : DeviceListReceiver::kRecordSchedule,
                                update);
  }
  // The base class closes the dialog; this class's own OnOK would lead back into OnSave.
  CNewDialog::OnOK();
}

void CDeviceEditDialog::OnSave() {
  CString name;
  GetDlgItemText(IDC_NAME, name);
  if (name.IsEmpty()) {
    ShowRefusal(m_hWnd, Text("#0233"));
    return;
  }
  if (Adding() && !NewNameAccepted(name)) return;
  if (SchedulePage()) {
    SaveSchedulePage(name);
    return;
  }
  if (!m_general.Validate(Adding())) return;
  if (!m_general.Save(Adding(), name, m_owner)) return;
  if (!Adding()) {
    CNewDialog::OnOK();
    return;
  }
  // The device is stored and listed by now, whatever the answer: yes empties the fields for the
  // next device, no closes the dialog.
  if (!AskYesNo(m_hWnd, FormatText("#0237", name))) {
    CNewDialog::OnOK();
    return;
  }
  m_general.ClearFields();
  SetDlgItemText(IDC_NAME, "");
  GetDlgItem(IDC_NAME)->SetFocus();
}

}  // namespace catalogue
