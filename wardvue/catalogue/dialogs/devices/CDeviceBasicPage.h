#pragma once
// The general page of the device edit dialog: series, address, port, viewing account and
// password of one device, checked and stored in its device record.
#include "mfc/MfcWindows.h"
#include "records/DeviceRecord.h"

class DeviceListReceiver;

namespace catalogue {

class CDeviceBasicPage : public CDialog {
 public:
  CDeviceBasicPage();

  // Creates the page as a child of parent over area, showing the stored device of that name
  // (nothing for an empty name or a missing record).
  BOOL CreatePage(CWnd* parent, const CRect& area, const char* name);
  const CString& Title() const { return m_title; }

  // The selected series letter, 0 when none is.
  char SelectedSeries() const;
  // Checks the entries; shows the first refusal and answers false. Rewrites a dotted address
  // without its leading zeros.
  bool Validate(bool adding);
  // Stores the device (a new record, or the general info of the stored one) and tells the
  // receiver. False, with a message, when it was not stored.
  bool Save(bool adding, const char* name, DeviceListReceiver* receiver);
  // Empties address, port, account and password for the next device.
  void ClearFields();

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  void FillSeries();
  void SelectSeries(char letter);
  CString Field(int id) const;
  DeviceGeneral Entered(const char* name) const;

  CString m_title;
  CString m_name;
};

}  // namespace catalogue
