#pragma once
// The device records of "Msg_db\device.db": the two whole-record texts a new device is stored
// with, reading a device's general info, and the changes the catalogue makes to one record.
// Every key comes from DeviceKey(name); names and credentials are stored as typed.
#include <vector>

#include "mfc/core/CString.h"
#include "panes/DeviceListReceiver.h"

namespace catalogue {

// What the general page shows and edits of one device.
using DeviceGeneral = DeviceFields;

// The record a new device gets from the device edit dialog: every field but the general info
// empty, both schedule flags 0, with the template's tabs and blanks.
CString EditorDeviceValue(const DeviceGeneral& device);
// The record a new device gets from the device table; differs in its spacing of the flags and
// in always writing dev_passw and dev_id empty.
CString TableDeviceValue(const DeviceGeneral& device);

// Reads the general info of the device record under name. False when there is none.
bool ReadDeviceGeneral(const char* name, DeviceGeneral& device);
// One field of the device record under name (empty when the record or the field is missing).
CString ReadDeviceField(const char* name, const char* field);
bool DeviceExists(const char* name);

// The stored name that equals name regardless of letter case, other than except (a rename of
// one device to another case of its own name is no clash). Empty when there is none.
CString FindDeviceNameIgnoringCase(const char* name, const char* except = nullptr);
// The names of all device records, in one read of the file.
std::vector<CString> StoredDeviceNames();
// True when some device record holds both this address and this port.
bool AddressAndPortTaken(const char* address, unsigned port);

// Stores a new device under its name (never replacing one). False when not stored.
bool StoreNewDevice(const CString& value, const char* name);
// Sets dev_id (to the name), dev_passw (empty), ip_domain, port, account, passw and dev_series
// of the stored record in one write. False, the record unchanged, when it is missing or a
// field could not be set.
bool UpdateDeviceGeneral(const DeviceGeneral& device);
// Sets one field of the device record under name. False when not stored.
bool SetDeviceField(const char* name, const char* field, const char* value);

}  // namespace catalogue
