#include "DeviceListPaneReceiver.h"

#include "devices/list/CDeviceListPane.h"
#include "devices/schedules/DeviceSchedules.h"
#include "mfc/core/TextEdge.h"
#include "panelkit/records/StDevInfo.h"

namespace catalogue {

void DeviceListPaneReceiver::AppendDevice(_stDEVINFO* device) {
  if (!device) return;
  // The pane's schedule work reads every listed device's copy: a new device starts with an
  // empty one (no named schedules, no periods yet).
  if (!device->schedules) {
    device->schedules = new DeviceSchedules;
    device->schedules->alarmEmpty = device->alarmSchedules[0] ? 0 : 1;
    device->schedules->recordEmpty = device->recordSchedules[0] ? 0 : 1;
  }
  m_pane.AppendDevice(device);
}

void DeviceListPaneReceiver::UpdateDeviceRecord(const char* name, int kind, const DeviceUpdate& update) {
  const _stDEVINFO* listed = m_pane.FindDevice(name);
  if (!listed) return;
  _stDEVINFO fields{};
  DeviceSchedules schedules;
  if (kind == kGeneralInfo) {
    const DeviceFields& f = update.fields;
    AfxCopyUtf8(fields.alias, sizeof fields.alias, f.name);
    AfxCopyUtf8(fields.address, sizeof fields.address, f.address);
    fields.port = static_cast<std::uint16_t>(f.port);
    AfxCopyUtf8(fields.account, sizeof fields.account, f.account);
    AfxCopyUtf8(fields.password, sizeof fields.password, f.password);
    AfxCopyUtf8(fields.devId, sizeof fields.devId, f.deviceId);
    AfxCopyUtf8(fields.devPassw, sizeof fields.devPassw, f.devicePassword);
    fields.seriesLetter = f.series;
    fields.relayFlag = listed->relayFlag;  // no dialog edits it
  } else if (kind == kAlarmSchedule || kind == kRecordSchedule) {
    if (!listed->schedules) return;
    // A page saves the device's own periods; its named schedules, and so the empty flags,
    // stay as they are.
    schedules = *listed->schedules;
    (kind == kAlarmSchedule ? schedules.alarmPeriods : schedules.recordPeriods) = update.periods;
    fields.schedules = &schedules;
  } else {
    return;
  }
  m_pane.UpdateDeviceRecord(name, kind, fields);
}

void DeviceListPaneReceiver::AddOrRenameRow(int kind, const char* oldName, const char* newName) {
  m_pane.AddOrRenameRow(kind, oldName, newName);
}

}  // namespace catalogue
