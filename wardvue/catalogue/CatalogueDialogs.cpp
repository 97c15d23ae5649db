#include "CatalogueDialogs.h"

#include <memory>

#include "DeviceListPaneReceiver.h"
#include "devices/list/CDeviceListPane.h"
#include "devices/storage/CRecordIndex.h"
#include "devices/storage/StorageSpace.h"
#include "dialogs/CAlarmLogDialog.h"
#include "dialogs/devices/CChangeAliasDialog.h"
#include "dialogs/devices/CDeviceEditDialog.h"
#include "dialogs/devices/CDeviceTableDialog.h"
#include "dialogs/devices/CGroupDialog.h"
#include "dialogs/schedules/CScheduleDialog.h"
#include "panelkit/records/StDevInfo.h"
#include "panes/CMyControlView.h"
#include "settings/CSystemSettingsDialog.h"
#include "settings/SettingsRecord.h"
#include "views/CMyPlayCtrolView.h"

namespace catalogue {

namespace {

CDeviceListPane* PaneOf(HWND owner) {
  return owner ? dynamic_cast<CDeviceListPane*>(CWnd::FromHandlePermanent(owner)) : nullptr;
}

CMyControlView* ControlViewOf(HWND owner) {
  return owner ? dynamic_cast<CMyControlView*>(CWnd::FromHandlePermanent(owner)) : nullptr;
}

}  // namespace

// A device's dialog keeps the pane that asks in step; the control view's schedule lists open a
// named schedule's page, which no pane lists.
void CatalogueDialogs::DeviceEdit(HWND owner, int mode, const char* alias, int page) {
  CDeviceListPane* pane = PaneOf(owner);
  const bool namedSchedule = !pane && ControlViewOf(owner) && mode == kModify && page != kBasicPage;
  if (!pane && !namedSchedule) return;
  std::unique_ptr<DeviceListPaneReceiver> receiver;
  if (pane) receiver = std::make_unique<DeviceListPaneReceiver>(*pane);
  CDeviceEditDialog dialog;
  dialog.m_mode = mode == kModify ? CDeviceEditDialog::kModify : CDeviceEditDialog::kAdd;
  dialog.m_page = page == kAlarmPage    ? CDeviceEditDialog::kAlarmPage
                  : page == kRecordPage ? CDeviceEditDialog::kRecordPage
                                        : CDeviceEditDialog::kGeneralPage;
  dialog.m_name = alias ? alias : "";
  dialog.m_owner = receiver.get();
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

// The device table hands what it stores to the pane that opened it (none: the devices are only
// stored).
void CatalogueDialogs::DeviceTable(HWND owner) {
  CDeviceListPane* pane = PaneOf(owner);
  std::unique_ptr<DeviceListPaneReceiver> receiver;
  if (pane) receiver = std::make_unique<DeviceListPaneReceiver>(*pane);
  CDeviceTableDialog dialog;
  dialog.m_owner = receiver.get();
  dialog.DoModal();
}

// The groups dialog changes the pane's own records in place under their lock, in the order of its
// map.
void CatalogueDialogs::DeviceGroups(HWND owner) {
  CDeviceListPane* pane = PaneOf(owner);
  if (!pane) return;
  CGroupDialog dialog;
  dialog.m_records = &pane->Records();
  pane->Records().ForEach([&](const CString&, _stDEVINFO& device) { dialog.m_devices.push_back(&device); });
  dialog.DoModal();
}

void CatalogueDialogs::AlarmLog(HWND, const char* alias) {
  if (!alias || !*alias) return;
  CAlarmLogDialog dialog;
  dialog.m_device = alias;
  dialog.DoModal();
}

INT_PTR CatalogueDialogs::SystemSettings(HWND) { return RunSystemSettingsDialog(); }

// The control view's schedule manager ticks the device list's devices in place, in the order of
// its map.
void CatalogueDialogs::ScheduleManager(HWND owner, int kind) {
  CMyControlView* view = ControlViewOf(owner);
  CDeviceListPane* pane = view ? view->DeviceListPane() : PaneOf(owner);
  if (!pane) return;
  CScheduleDialog dialog;
  dialog.m_kind = kind;
  dialog.m_records = &pane->Records();
  pane->Records().ForEach([&](const CString&, _stDEVINFO& device) { dialog.m_devices.push_back(&device); });
  dialog.DoModal();
}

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
