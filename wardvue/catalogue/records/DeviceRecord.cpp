/*
 * Builds, reads and changes the records of the device file, keyed by DeviceKey(name). A new device
 * is first formatted by EditorDeviceValue or TableDeviceValue, and the text then goes to
 * StoreNewDevice. UpdateDeviceGeneral and SetDeviceField change fields inside an existing record.
 * Questions about all devices, such as a name or address clash, are visitors run by ForEachDevice
 * over one read of the file.
 */
#include "records/DeviceRecord.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/list/DeviceKey.h"
#include "panelkit/records/CItemData.h"
#include "panelkit/records/RecordFileChange.h"
#include "records/CatalogueChecks.h"
#include "devices/list/CDeviceRecords.h"

namespace catalogue {

namespace {

CString DecimalText(unsigned number) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", number);
  return text;
}

CString Value(const char* format, const DeviceGeneral& d) {
  CString value;
  // The format must take these eight values in this order: a number, two texts, a number, four
  // texts. The series is stored as its character code, 'H' as 72, and the step through unsigned
  // char keeps codes above 127 from turning negative.
  value.Format(format, static_cast<int>(static_cast<unsigned char>(d.series)),
               static_cast<const char*>(d.name), static_cast<const char*>(d.address),
               static_cast<int>(d.port), static_cast<const char*>(d.account),
               static_cast<const char*>(d.password), static_cast<const char*>(d.devicePassword),
               static_cast<const char*>(d.deviceId));
  return value;
}

}  // namespace

// The fields are put in as they are, so a comma or '=' in one would read back as another pair.
// Check them with IsRecordText beforehand.
CString EditorDeviceValue(const DeviceGeneral& device) {
  return Value(
      "dev_series=%d,dev_alias=%s,ip_domain=%s,\t\t\t\tport=%d,account=%s,passw=%s, sch_alarm=0, "
      "sch_record=0,\t\t\t\tdev_passw=%s,dev_id=%s,tel=,video_para=,group=,planrec=,alarmtime=,",
      device);
}

CString TableDeviceValue(const DeviceGeneral& device) {
  // The two fields are emptied in a copy, so the caller's device keeps its password and id.
  DeviceGeneral table = device;
  table.devicePassword.Empty();
  table.deviceId.Empty();
  return Value(
      "dev_series=%d,dev_alias=%s,ip_domain=%s,\t\t\t\tport=%d,account=%s,passw=%s, sch_alarm=0, "
      "sch_record=0,\t\t\t\tdev_passw=%s,dev_id=%s,tel=,video_para=,group=,planrec=,alarmtime=,",
      table);
}

bool ReadDeviceGeneral(const char* name, DeviceGeneral& device) {
  char value[CItemData::kValueSize + 1] = {};
  // On false the caller's device is left as it was, since nothing is assigned before this test.
  if (!CPublicSet::GetDataFromKey(DeviceKey(name), value, DeviceDbPath())) return false;
  device.name = name;
  // Reverses what Value wrote: "72" becomes 'H' again. Text without digits gives 0 here and for
  // the port.
  device.series = static_cast<char>(std::atoi(CPublicSet::GetFieldValue("dev_series", value)));
  device.address = CPublicSet::GetFieldValue("ip_domain", value);
  device.port = static_cast<unsigned>(std::atoi(CPublicSet::GetFieldValue("port", value)));
  device.account = CPublicSet::GetFieldValue("account", value);
  device.password = CPublicSet::GetFieldValue("passw", value);
  device.deviceId = CPublicSet::GetFieldValue("dev_id", value);
  device.devicePassword = CPublicSet::GetFieldValue("dev_passw", value);
  return true;
}

CString ReadDeviceField(const char* name, const char* field) {
  char value[CItemData::kValueSize + 1] = {};
  // An empty result may mean a missing record or an empty field; DeviceExists tells the two apart.
  if (!CPublicSet::GetDataFromKey(DeviceKey(name), value, DeviceDbPath())) return CString();
  return CPublicSet::GetFieldValue(field, value);
}

bool DeviceExists(const char* name) {
  char value[CItemData::kValueSize + 1] = {};
  return CPublicSet::GetDataFromKey(DeviceKey(name), value, DeviceDbPath()) != 0;
}

namespace {

// Calls visit(key, value) for every device record, under the file's lock.
template <typename Visit>
void ForEachDevice(Visit visit) {
  panelkit::ChangeRecordFile(DeviceDbPath(), nullptr, [&](CMyAdoFile& store) {
    CMapStringToOb records;
    store.GetAllValue(&records, 0);
    POSITION position = records.GetStartPosition();
    while (position) {
      CString key;
      CObject* record = nullptr;
      records.GetNextAssoc(position, key, record);
      // The value pointer belongs to the map, which is freed after the loop, so a visitor must
      // copy what it wants to keep. Visits come in map order, not sorted, and a visitor cannot end
      // them early.
      visit(key, static_cast<CItemData*>(record)->Value());
    }
    CMyAdoFile::FreeMapRecords(&records);
    return 1;
  });
}

}  // namespace

CString FindDeviceNameIgnoringCase(const char* name, const char* except) {
  CString found;
  // The stored keys came from DeviceKey, so the name goes through it too before the comparison.
  const CString key = DeviceKey(name);
  const CString exceptKey = except ? DeviceKey(except) : CString();
  ForEachDevice([&](const CString& stored, const char*) {
    // The exception is matched exactly. Renaming "cam" to "Cam" with except "cam" skips that one
    // record, but another one stored as "CAM" would still be reported.
    const bool excepted = except && stored == exceptKey;
    if (found.IsEmpty() && !excepted && SameNameIgnoringCase(stored, key)) found = stored;
  });
  return found;
}

std::vector<CString> StoredDeviceNames() {
  std::vector<CString> names;
  ForEachDevice([&](const CString& key, const char*) { names.push_back(key); });
  return names;
}

bool AddressAndPortTaken(const char* address, unsigned port) {
  bool taken = false;
  const CString portText = DecimalText(port);
  ForEachDevice([&](const CString&, const char* value) {
    // Both must match within the same record. The port is compared as text, so a stored "80"
    // equals 80 but "080" does not.
    if (CPublicSet::GetFieldValue("ip_domain", value) == address &&
        CPublicSet::GetFieldValue("port", value) == portText) {
      taken = true;
    }
  });
  return taken;
}

bool StoreNewDevice(const CString& value, const char* name) {
  const CString key = DeviceKey(name);
  return panelkit::ChangeRecordFile(
             DeviceDbPath(), nullptr,
             [&](CMyAdoFile& store) {
               char existing[CItemData::kValueSize + 1] = {};
               // Looking for the key and saving it in one callback leaves no gap in which another
               // user of the file's lock could add the same device.
               if (store.GetFileData(key, existing)) return 0;
               return store.SaveFileData(key, value);
             },
             panelkit::WriteBack::kWhenChangedAndSucceeded) != 0;
}

bool UpdateDeviceGeneral(const DeviceGeneral& device) {
  const CString key = DeviceKey(device.name);
  const CString series = DecimalText(static_cast<unsigned char>(device.series));
  const CString port = DecimalText(device.port);
  // The array holds bare pointers into device, series and port. The two number texts are named
  // variables for that reason: a temporary would be gone before the loop reads it.
  const struct {
    const char* field;
    const char* value;
  } fields[] = {{"dev_id", device.name},       {"dev_passw", ""},        {"ip_domain", device.address},
                {"port", port},                {"account", device.account}, {"passw", device.password},
                {"dev_series", series}};
  const CString path = DeviceDbPath();
  return panelkit::ChangeRecordFile(
             path, nullptr,
             [&](CMyAdoFile& store) {
               for (const auto& f : fields) {
                 // A refusal may come after earlier fields have changed in the store. Returning 0
                 // makes the whole update fail, and kWhenChangedAndSucceeded then keeps the
                 // partial change from being written.
                 if (!CPublicSet::IsFieldText(f.value)) return 0;
                 if (!store.UpdateSetValue(key, f.field, f.value, path, 0)) return 0;
               }
               return 1;
             },
             panelkit::WriteBack::kWhenChangedAndSucceeded) != 0;
}

bool SetDeviceField(const char* name, const char* field, const char* value) {
  return CPublicSet::UpdateSetValue(DeviceKey(name), field, value, DeviceDbPath(), 0) != 0;
}

}  // namespace catalogue
