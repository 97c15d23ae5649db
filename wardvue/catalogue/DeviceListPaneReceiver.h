#pragma once
// Hands what the catalogue's dialogs stored to the client's device list pane in the pane's own
// terms: a new record with its schedule copy, the changed general info or periods as a device
// record, a renamed row.
#include "panes/DeviceListReceiver.h"

class CDeviceListPane;

namespace catalogue {

class DeviceListPaneReceiver : public DeviceListReceiver {
 public:
  explicit DeviceListPaneReceiver(CDeviceListPane& pane) : m_pane(pane) {}

  void AppendDevice(_stDEVINFO* device) override;
  void UpdateDeviceRecord(const char* name, int kind, const DeviceUpdate& update) override;
  void AddOrRenameRow(int kind, const char* oldName, const char* newName) override;

 private:
  CDeviceListPane& m_pane;
};

}  // namespace catalogue
