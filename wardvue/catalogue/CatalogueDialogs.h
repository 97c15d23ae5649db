#pragma once
// The catalogue's dialogs as the running client opens them: the device list's commands through
// IDeviceDialogs, the play-control view's settings button through its runner, and the settings
// save's work on the record index and the storage space. The program registers them once at
// start-up, before its windows are made.
#include "devices/list/DeviceWall.h"

namespace catalogue {

class CatalogueDialogs : public IDeviceDialogs {
 public:
  // The owner is the device list pane that asks: the dialogs keep it in step through it (the
  // control view opens a named schedule's page without one).
  void DeviceEdit(HWND owner, int mode, const char* alias, int page) override;
  void ChangeAlias(HWND owner, const char* alias) override;
  void DeviceTable(HWND owner) override;
  void DeviceGroups(HWND owner) override;
  void AlarmLog(HWND owner, const char* alias) override;
  INT_PTR SystemSettings(HWND owner) override;
  // The owner is the control view (or the pane): the devices are the pane's.
  void ScheduleManager(HWND owner, int kind) override;
};

void RegisterCatalogueDialogs();

}  // namespace catalogue
