// A host program for the playback server: loads Replaydock.dll by its export names, installs
// callbacks as its flags say, starts the server and obeys commands on standard input. What the
// library prints goes to standard output, beside the host's own lines.
//
//   replaydock_host --port N [--timeout V] [--auth USER:PASSWORD] [--devices N]
//                   [--record PATH]... [--record-count N] [--record-folder DIR]
// --record-folder serves a client's record folder as it is now at each query: its device
// folders are the device list, and a query lists every file of the device asked for (of every
// device when the name is empty), whatever day it asks for.
// Commands: "stop" (prints "stopped=<status> ms=<time>"), "start" (prints "started=<status>"),
// "quit" (or the end of the input): stop, clean up and exit.
#include <windows.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "ReplaydockLibrary.h"
#include "RecordFolder.h"

namespace {

std::string g_account;  // "user:password" the login check accepts
int g_devices = 0;
std::vector<std::string> g_records;
int g_recordCount = -1;
std::string g_recordFolder;

void Say(const char* format, ...) {
  va_list values;
  va_start(values, format);
  std::vprintf(format, values);
  va_end(values);
  std::fflush(stdout);
}

int __stdcall CheckLogin(ReplaydockServer, const char* user, const char* password, void*) {
  // The password is compared, never printed.
  Say("host: login user=%s length=%u\n", user, unsigned(std::strlen(user)));
  const std::string given = std::string(user) + ":" + password;
  return given == g_account ? 0 : 1;
}

int __stdcall ListDevices(ReplaydockServer, PlaybackDeviceEntry* entries, int capacity, int* count,
                          void*) {
  const int room = capacity / int(sizeof(PlaybackDeviceEntry));
  if (!g_recordFolder.empty()) {
    *count = replaydock_test::ListFolderDevices(g_recordFolder, entries, room);
    return 0;
  }
  for (int i = 0; i < g_devices && i < room; ++i) {
    std::snprintf(entries[i].name, sizeof(entries[i].name), "10.1.0.%d:80-C1", i % 250);
  }
  *count = g_devices;
  return 0;
}

int __stdcall ListRecords(ReplaydockServer, const RecordQuery* query, RecordFileEntry* entries,
                          int capacity, int* count, void*) {
  Say("host: record query device=%.32s\n", query->deviceName);
  const int room = capacity / int(sizeof(RecordFileEntry));
  if (!g_recordFolder.empty()) {
    const std::string device(query->deviceName, strnlen(query->deviceName, sizeof query->deviceName));
    *count = replaydock_test::ListFolderRecords(g_recordFolder, device, entries, room);
    return 0;
  }
  int listed = 0;
  for (const std::string& path : g_records) {
    if (listed == room) break;
    RecordFileEntry& entry = entries[listed++];
    entry.recordType = PB_RECORD_NORMAL;
    std::snprintf(entry.path, sizeof(entry.path), "%s", path.c_str());
  }
  *count = g_recordCount >= 0 ? g_recordCount : listed;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  int timeout = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--port") port = std::atoi(value);
    else if (flag == "--timeout") timeout = std::atoi(value);
    else if (flag == "--auth") g_account = value;
    else if (flag == "--devices") g_devices = std::atoi(value);
    else if (flag == "--record") g_records.push_back(value);
    else if (flag == "--record-count") g_recordCount = std::atoi(value);
    else if (flag == "--record-folder") g_recordFolder = value;
  }
  replaydock_test::ReplaydockLibrary api;
  if (const char* missing = api.Load()) {
    Say("host: cannot bind %s\n", missing);
    return 2;
  }
  if (api.initSocket() != 0) {
    Say("host: no Winsock\n");
    return 2;
  }
  ReplaydockServer server = nullptr;
  api.init(&server);
  if (!g_account.empty()) api.setAuth(server, &CheckLogin, nullptr);
  const bool folder = !g_recordFolder.empty();
  if (g_devices > 0 || folder) api.setDevList(server, &ListDevices, nullptr);
  if (!g_records.empty() || g_recordCount >= 0 || folder) api.setRecQuery(server, &ListRecords, nullptr);
  if (timeout) api.setTimeout(server, timeout);
  Say("host: started=%x\n", unsigned(api.start(server, port)));

  std::string command;
  while (std::getline(std::cin, command)) {
    if (!command.empty() && command.back() == '\r') command.pop_back();
    if (command == "stop") {
      const auto begun = std::chrono::steady_clock::now();
      const int status = api.stop(server);
      const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - begun);
      Say("host: stopped=%x ms=%d\n", unsigned(status), int(took.count()));
    } else if (command == "start") {
      Say("host: started=%x\n", unsigned(api.start(server, port)));
    } else if (command == "quit") {
      break;
    }
  }
  api.stop(server);
  api.cleanup(server);
  api.deInitSocket();
  Say("host: done\n");
  return 0;
}
