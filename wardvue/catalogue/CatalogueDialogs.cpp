#include "CatalogueDialogs.h"

#include "DeviceListPaneReceiver.h"
#include "devices/list/CDeviceListPane.h"
#include "devices/storage/CRecordIndex.h"
#include "devices/storage/StorageSpace.h"
#include "dialogs/CChangeAliasDialog.h"
#include "dialogs/CDeviceEditDialog.h"
#include "settings/CSystemSettingsDialog.h"
#include "settings/SettingsRecord.h"
#include "views/CMyPlayCtrolView.h"

namespace catalogue {

namespace {

CDeviceListPane* PaneOf(HWND owner) {
  return owner ? dynamic_cast<CDeviceListPane*>(CWnd::FromHandlePermanent(owner)) : nullptr;
}

}  // namespace

void CatalogueDialogs::DeviceEdit(HWND owner, int mode, const char* alias, int page) {
  CDeviceListPane* pane = PaneOf(owner);
  if (!pane) return;
  DeviceListPaneReceiver receiver(*pane);
  CDeviceEditDialog dialog;
  dialog.m_mode = mode == kModify ? CDeviceEditDialog::kModify : CDeviceEditDialog::kAdd;
  dialog.m_page = page == kAlarmPage    ? CDeviceEditDialog::kAlarmPage
                  : page == kRecordPage ? CDeviceEditDialog::kRecordPage
                                        : CDeviceEditDialog::kGeneralPage;
  dialog.m_name = alias ? alias : "";
  dialog.m_owner = &receiver;
  dialog.DoModal();
}

void CatalogueDialogs::ChangeAlias(HWND owner, const char* alias) {
  CDeviceListPane* pane = PaneOf(owner);
  if (!pane || !alias || !*alias) return;
  DeviceListPaneReceiver receiver(*pane);
  CChangeAliasDialog dialog;
  dialog.m_currentName = alias;
  dialog.m_owner = &receiver;
  dialog.DoModal();
}

// The device table, the groups and the alarm log viewer are not part of this build yet: their
// commands open nothing.
void CatalogueDialogs::DeviceTable(HWND) {}
void CatalogueDialogs::DeviceGroups(HWND) {}
void CatalogueDialogs::AlarmLog(HWND, const char*) {}

INT_PTR CatalogueDialogs::SystemSettings(HWND) { return RunSystemSettingsDialog(); }

void RegisterCatalogueDialogs() {
  static CatalogueDialogs dialogs;
  SetDeviceDialogs(&dialogs);
  SetSystemSettingsDialogRunner(&RunSystemSettingsDialog);
  SettingsSaveHooks hooks;
  hooks.reloadRecordIndex = [](const CString& recordFolder) {
    g_recordIndex.Clear();
    g_recordIndex.Load(recordFolder);
  };
  hooks.checkStorageSpace = [](CString& storageFolder) {
    double freeMB = 0;
    CheckStorageSpace(storageFolder, &freeMB);
  };
  SetSettingsSaveHooks(std::move(hooks));
}

}  // namespace catalogue
