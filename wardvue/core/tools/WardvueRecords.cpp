// WardvueRecords.exe: writes the main client's starting records into a program folder through
// Panelkit's own record store, so the build's ready folder and the demo copy hold records in
// exactly the form the client and the settings dialog read and write. Records that exist are
// left as they are: an operator's settings and devices are never replaced.
//
//   WardvueRecords defaults <folder>           settings record "1" with its defaults
//   WardvueRecords demo <folder> <port>        device "demo" (series B on 127.0.0.1:<port>,
//                                              the demo camera's account) started with the client
//   WardvueRecords bench <folder> <port> <devices> <windows>
//                                              devices "cam01".. (series B on 127.0.0.1:<port>)
//                                              started with the client on a wall of <windows>
// Exit code 0 on success; 1 for bad arguments; 2 when a record could not be written.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "settings/SystemSettings.h"
#include "views/CMyPlayCtrolView.h"

namespace {

// Record "1" as the settings dialog stores it, with the client's defaults: holding what the
// dialog would write, so opening it and cancelling on a new station asks nothing.
std::string DefaultSettingsRecord() {
  SystemSettings defaults;
  if (defaults.CtrlBit & CTRL_RECONNECT) defaults.ReconnTime = kReconnectSecondsWhenOn;
  char text[512];
  std::snprintf(text, sizeof text,
                "CtrlBit=%d,LockTime=%d,ReconnTime=%d,ReconnTimes=%d,file_path=%s, \t\t\twav_file=%s, "
                "sch_alaSndLen=%d, sch_alaCFreq=%d, sch_recTimeLen=%d,id=1,groupSpanTime=,",
                defaults.CtrlBit, defaults.LockTime, defaults.ReconnTime, defaults.ReconnTimes, "", "",
                defaults.sch_alaSndLen, defaults.sch_alaCFreq, defaults.sch_recTimeLen);
  return text;
}

// A device record as the device edit dialog stores a new one.
std::string DeviceRecord(char series, const char* alias, const char* address, int port, const char* account,
                         const char* password) {
  char text[512];
  std::snprintf(text, sizeof text,
                "dev_series=%d,dev_alias=%s,ip_domain=%s,\t\t\t\tport=%d,account=%s,passw=%s, sch_alarm=0, "
                "sch_record=0,\t\t\t\tdev_passw=%s,dev_id=%s,tel=,video_para=,group=,planrec=,alarmtime=,",
                series, alias, address, port, account, password, "", "");
  return text;
}

bool HasRecord(const char* key, const std::string& path) {
  char value[1024] = {};
  return CPublicSet::GetDataFromKey(key, value, path.c_str()) && value[0];
}

int WriteDefaults(const std::string& folder) {
  const std::string path = folder + "\\Msg_db\\device_param.db";
  if (HasRecord("1", path)) return 0;
  return CPublicSet::SaveToDb("1", DefaultSettingsRecord().c_str(), path.c_str()) ? 0 : 2;
}

// "Start all devices with the client" in record "1".
int StartAllWithClient(const std::string& folder) {
  const std::string settings = folder + "\\Msg_db\\device_param.db";
  char record[1024] = {};
  CPublicSet::GetDataFromKey("1", record, settings.c_str());
  const int ctrlBit = std::atoi(CPublicSet::GetFieldValue("CtrlBit", record));
  if (ctrlBit & CTRL_START_ALL) return 0;
  const std::string value = std::to_string(ctrlBit | CTRL_START_ALL);
  return CPublicSet::UpdateSetValue("1", "CtrlBit", value.c_str(), settings.c_str(), -1) ? 0 : 2;
}

// The demo camera's device, and "start all devices with the client" in record "1".
int WriteDemoDevice(const std::string& folder, int port) {
  if (WriteDefaults(folder) != 0) return 2;
  const std::string devices = folder + "\\Msg_db\\device.db";
  if (!HasRecord("demo", devices) &&
      !CPublicSet::SaveToDb("demo", DeviceRecord('B', "demo", "127.0.0.1", port, "admin", "secret").c_str(),
                            devices.c_str())) {
    return 2;
  }
  return StartAllWithClient(folder);
}

// The wall benchmark's folder: that many devices of one camera, all started with the client,
// on a wall of the given window count.
int WriteBenchDevices(const std::string& folder, int port, int devices, int windows) {
  if (WriteDefaults(folder) != 0) return 2;
  const std::string path = folder + "\\Msg_db\\device.db";
  for (int i = 1; i <= devices; ++i) {
    char alias[16];
    std::snprintf(alias, sizeof alias, "cam%02d", i);
    if (!HasRecord(alias, path) &&
        !CPublicSet::SaveToDb(alias, DeviceRecord('B', alias, "127.0.0.1", port, "admin", "secret").c_str(),
                              path.c_str())) {
      return 2;
    }
  }
  g_baseFolder = folder.c_str();
  if (!StoreWindowCount(windows)) return 2;
  return devices == 0 ? 0 : StartAllWithClient(folder);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: WardvueRecords defaults <folder> | demo <folder> <port> | "
                 "bench <folder> <port> <devices> <windows>\n");
    return 1;
  }
  std::string folder = argv[2];
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  CreateDirectoryA((folder + "\\Msg_db").c_str(), nullptr);
  CPublicSet::Init(folder.c_str());
  DB_HMUTEX locks;
  CPublicSet::m_pdbMutex = &locks;
  int result = 1;
  if (std::strcmp(argv[1], "defaults") == 0) {
    result = WriteDefaults(folder);
  } else if (std::strcmp(argv[1], "demo") == 0 && argc >= 4) {
    result = WriteDemoDevice(folder, std::atoi(argv[3]));
  } else if (std::strcmp(argv[1], "bench") == 0 && argc >= 6) {
    result = WriteBenchDevices(folder, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  }
  CPublicSet::m_pdbMutex = nullptr;
  if (result == 2) std::fprintf(stderr, "WardvueRecords: cannot write the records under %s\n", folder.c_str());
  return result;
}
