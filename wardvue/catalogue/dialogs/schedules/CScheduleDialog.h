#pragma once
// The schedule manager: the named schedules of one kind (4 record, 5 alarm), a new one made
// and edited in the device edit dialog, and a tick per device for the devices that use the
// selected schedule ("planrec" or "alarmtime" of the device).
#include <vector>

#include "gridctrl/CGridCtrl.h"
#include "mfc/MfcWindows.h"

struct _stDEVINFO;
class CDeviceRecords;

namespace catalogue {

class CScheduleDialog : public CDialog {
 public:
  enum : int { kRecordSchedules = 4, kAlarmSchedules = 5 };

  CScheduleDialog();

  // Set by the opener before DoModal: the kind and the device list's devices in its order
  // (the dialog changes their schedule lists in place, under the lock of m_records, the set
  // they belong to; null when no other thread reads them).
  int m_kind = kRecordSchedules;
  std::vector<_stDEVINFO*> m_devices;
  const CDeviceRecords* m_records = nullptr;

  // The name a new schedule made now gets.
  CString NewName() const;

 protected:
  BOOL OnInitDialog() override;
  // Opens the device edit dialog on the new schedule; tests replace it.
  virtual void EditNewSchedule(const CString& name);

  bool KnownKind() const { return m_kind == kRecordSchedules || m_kind == kAlarmSchedules; }
  void FillScheduleList();
  CString SelectedSchedule() const;
  void ShowUsers();
  char* ScheduleList(_stDEVINFO* device) const;

  void OnNewSchedule();
  void OnScheduleSelected(NMHDR* header, LRESULT* result);
  void OnGridClick(NMHDR* header, LRESULT* result);

  CListCtrl m_list;
  CGridCtrl m_grid;

  DECLARE_MESSAGE_MAP()
};

}  // namespace catalogue
