#pragma once
// What the catalogue's dialogs hand back to the device list pane that opened them. The pane
// implements it; the dialogs never reach the pane otherwise, so tests pass a recorder.
#include <vector>

#include "devices/schedules/CSchTime.h"
#include "mfc/core/CString.h"

struct _stDEVINFO;

// The general info of one device as a dialog edits it.
struct DeviceFields {
  CString name;
  char series = 0;  // series letter
  CString address;
  unsigned port = 0;
  CString account;
  CString password;
  CString deviceId;        // "dev_id"
  CString devicePassword;  // "dev_passw": no dialog shows or edits it
};

// What changed of a listed device: kind 1 the general info, kind 2 its alarm schedule, kind 3
// its record schedule (the enabled flag and the periods as saved).
struct DeviceUpdate {
  DeviceFields fields;
  bool enabled = false;
  std::vector<CSchTime> periods;
};

class DeviceListReceiver {
 public:
  enum : int { kGeneralInfo = 1, kAlarmSchedule = 2, kRecordSchedule = 3 };
  enum : int { kRenameRow = 2 };

  // A new device, stored already; the pane takes ownership of the record.
  virtual void AppendDevice(_stDEVINFO* device) = 0;
  // A stored change of the named device.
  virtual void UpdateDeviceRecord(const char* name, int kind, const DeviceUpdate& update) = 0;
  // A renamed device (kind 2): its row, its map entry and its window caption follow.
  virtual void AddOrRenameRow(int kind, const char* oldName, const char* newName) = 0;

 protected:
  ~DeviceListReceiver() = default;
};
