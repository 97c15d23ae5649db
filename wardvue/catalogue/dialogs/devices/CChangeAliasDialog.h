#pragma once
// Renames a device: its device record and its own schedule records take the new name (with
// their numbers), then the device list renames its row.
#include "mfc/MfcWindows.h"

class DeviceListReceiver;

namespace catalogue {

class CChangeAliasDialog : public CDialog {
 public:
  CChangeAliasDialog();

  // Set by the opener before DoModal.
  CString m_currentName;
  DeviceListReceiver* m_owner = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  DECLARE_MESSAGE_MAP()
};

}  // namespace catalogue
