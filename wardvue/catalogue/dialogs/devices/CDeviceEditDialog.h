#pragma once
// The dialog that adds a device, changes a device's general info, or edits an alarm or record
// schedule (a device's own or a named one). It shows one of its three pages, chosen by the
// caller, and saves that page.
#include "dialogs/schedules/CAlarmSchedulePage.h"
#include "dialogs/devices/CDeviceBasicPage.h"
#include "dialogs/schedules/CRecordSchedulePage.h"
#include "panelkit/skin/CNewDialog.h"

class DeviceListReceiver;

namespace catalogue {

class CDeviceEditDialog : public CNewDialog {
 public:
  enum : int { kGeneralPage = 0, kAlarmPage = 1, kRecordPage = 2 };
  enum : int { kAdd = 1, kModify = 2 };

  CDeviceEditDialog();

  // Set by the caller before DoModal.
  int m_page = kGeneralPage;
  int m_mode = kAdd;
  CString m_name;
  DeviceListReceiver* m_owner = nullptr;  // the device list; null for named schedules

  CDeviceBasicPage& GeneralPage() { return m_general; }
  CAlarmSchedulePage& AlarmPage() { return m_alarm; }
  CRecordSchedulePage& RecordPage() { return m_record; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnSave(); }
  void OnSave();
  void OnClose() { CNewDialog::OnCancel(); }

  bool Adding() const { return m_mode == kAdd; }
  bool SchedulePage() const { return m_page == kAlarmPage || m_page == kRecordPage; }
  CSchedulePage& RequestedSchedulePage();
  // The name checks of add mode; shows the refusal and answers false.
  bool NewNameAccepted(const CString& name);
  void SaveSchedulePage(const CString& name);

  CDeviceBasicPage m_general;
  CAlarmSchedulePage m_alarm;
  CRecordSchedulePage m_record;

  DECLARE_MESSAGE_MAP()
};

}  // namespace catalogue
