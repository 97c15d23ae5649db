#pragma once
// The system settings dialog: siren, snapshots and record seconds per alarm, the storage folder,
// the flags, and (hidden, passed through) the lock, reconnect and flip values. OK checks and
// saves record "1" when anything changed; Cancel asks before dropping changes.
#include "mfc/MfcWindows.h"
#include "settings/SettingsRecord.h"
#include "settings/SystemSettings.h"

namespace catalogue {

class CSystemSettingsDialog : public CDialog {
 public:
  CSystemSettingsDialog();

  // IDOK when the settings were accepted (saved or unchanged), IDCANCEL otherwise.
  using CDialog::DoModal;

 protected:
  BOOL OnInitDialog() override;
  // Enter and Escape run the buttons' own handlers: nothing typed is lost unasked.
  void OnOK() override { OnAccept(); }
  void OnCancel() override { OnDrop(); }
  void OnAccept();
  void OnDrop();
  void OnSpin(UINT id, NMHDR* header, LRESULT* result);
  void OnAuthorizationClicked() { UpdateEnabling(); }
  void OnReconnectClicked() { UpdateEnabling(); }
  void OnPickStorage();
  void OnPickSiren();
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);

  DECLARE_MESSAGE_MAP()

 private:
  void Fill(const SettingsEntries& entries);
  SettingsEntries Read() const;
  void UpdateEnabling();
  // Checks, collects and saves when changed; false when a check or the store refused.
  bool CheckAndSave();
  // Collects the entries; sets the changed flag when they differ from the running settings.
  SystemSettings Collect();

  bool m_changed = false;
};

// Runs the dialog as the play-control view's settings button and the device list's command
// do; IDOK when the settings were accepted.
INT_PTR RunSystemSettingsDialog();

}  // namespace catalogue
