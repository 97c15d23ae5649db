// The server as the run command starts it for the NVR client: listening on loopback only, and
// its host serving a client's record folder.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>
#include <string>
#include <vector>

#include "PlaybackClient.h"
#include "StoreFiles.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

using namespace replaydock_test;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

// Whether this program can take the port on another loopback address, which it cannot while a
// server listens on every address.
bool PortFreeOnAnotherLoopbackAddress(int port) {
  StartWinsock();
  const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.2", &address.sin_addr);
  address.sin_port = htons(static_cast<u_short>(port));
  // The bind is the whole check: the probe neither listens nor connects, and closing it gives the
  // port back.
  const bool taken = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  closesocket(probe);
  return taken;
}

template <class Entry>
std::vector<Entry> Entries(const std::string& bytes) {
  // The division drops a last piece shorter than an entry, and the copy is sized by whole entries,
  // so it cannot read past the reply.
  std::vector<Entry> entries(bytes.size() / sizeof(Entry));
  if (!entries.empty()) std::memcpy(entries.data(), bytes.data(), entries.size() * sizeof(Entry));
  return entries;
}

}  // namespace

TEST(DemoServing, WithTheLoopbackSeamTheServerListensOnLoopbackOnly) {
  for (const bool loopback : {false, true}) {
    SCOPED_TRACE(loopback ? "seam on" : "seam off");
    // The host process gets its environment when it starts, so the variable has to be set before
    // `host` is built. A null value removes it, and it is removed again right after the start so
    // that later hosts do not inherit it.
    SetEnvironmentVariableA("WARDVUE_SEAM_PLAYBACK_LOOPBACK", loopback ? "1" : nullptr);
    HostProcess host(AccountFlags());
    SetEnvironmentVariableA("WARDVUE_SEAM_PLAYBACK_LOOPBACK", nullptr);
    ASSERT_TRUE(host.Ready()) << host.Output();
    EXPECT_EQ(PortFreeOnAnotherLoopbackAddress(host.Port()), loopback);
    EXPECT_EQ(Session(host.Port()).status, PB_OK);
  }
}

TEST(DemoServing, ARecordFolderListsItsDevicesAndTheFilesOfTheOneAskedFor) {
  TempDir records;
  for (const char* device : {"gate", "yard"}) CreateDirectoryA(records.File(device).c_str(), nullptr);
  const std::string gate = records.File("gate\\"), yard = records.File("yard\\");
  ASSERT_TRUE(WriteFileBytes(gate + "M20240101_080000.avi", "aaa"));
  ASSERT_TRUE(WriteFileBytes(gate + "A20240101_090000.avi", "b"));
  ASSERT_TRUE(WriteFileBytes(yard + "M20240102_100000.avi", "c"));
  // Lies beside the device folders and must not appear in any reply below, the one for all devices
  // included.
  ASSERT_TRUE(WriteFileBytes(records.File("M20240103_100000.avi"), "not in a device folder"));
  const std::string folder = records.Path().substr(0, records.Path().size() - 1);
  HostProcess host(AccountFlags({"--record-folder", folder}));
  ASSERT_TRUE(host.Ready()) << host.Output();
  Session session(host.Port());
  ASSERT_EQ(session.status, PB_OK);

  PlaybackPacketHeader reply{};
  std::string bytes;
  ASSERT_TRUE(session.client.SendRequest(PB_CMD_DEVICE_LIST, 0, 0));
  ASSERT_TRUE(session.client.ReadReply(&reply, &bytes));
  std::vector<std::string> devices;
  for (const PlaybackDeviceEntry& entry : Entries<PlaybackDeviceEntry>(bytes)) devices.push_back(entry.name);
  EXPECT_EQ(devices, (std::vector<std::string>{"gate", "yard"}));

  // Files are expected in name order within a device, not in time order: A20240101_090000 stands
  // before M20240101_080000 although its time is an hour later. An empty device name asks for the
  // files of all devices.
  struct Case {
    const char* device;
    std::vector<std::string> paths;
  } cases[] = {
      {"gate", {gate + "A20240101_090000.avi", gate + "M20240101_080000.avi"}},
      {"", {gate + "A20240101_090000.avi", gate + "M20240101_080000.avi", yard + "M20240102_100000.avi"}},
      // A name that is no device folder lists nothing, whatever it leads to as a path.
      {"..", {}},
      {"gate\\..\\yard", {}},
      {"door", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // The query's day, 1 January 2030, matches none of the file names, yet files are expected: a
    // listing from a record folder goes by device and not by day. 86399 is 23:59:59, the last
    // second of the day.
    const RecordQuery query = MakeQuery(c.device, 2030, 1, 1, 0, 86399);
    ASSERT_TRUE(session.client.SendRequest(PB_CMD_RECORD_QUERY, 0, 0, Bytes(&query, sizeof query)));
    ASSERT_TRUE(session.client.ReadReply(&reply, &bytes));
    std::vector<std::string> paths;
    for (const RecordFileEntry& entry : Entries<RecordFileEntry>(bytes)) paths.push_back(entry.path);
    EXPECT_EQ(paths, c.paths);
  }
}
