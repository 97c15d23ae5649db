// A relay server or a local user that misbehaves, broken or on purpose: one local connection
// that never reads, a relay server that floods or that stops reading. Neither memory nor the
// client's own shutdown is at their mercy.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "Ferrylink.h"
#include "relay/FakeRelayServer.h"
#include "support/LoopbackClient.h"
#include "support/RelaySeams.h"
#include "support/ProcessMemory.h"
#include "support/TempDir.h"

using fakes::FakeRelayServer;
using fakes::RelayScript;
using testing_support::WaitUntil;

namespace {

const bool kSeamsOn = TurnOnRelaySeams();

constexpr char kFlood[] = "FLOOD";

class HostileRelay : public ::testing::Test {
 protected:
  WinsockForTests winsock_;
};

// Pushes bytes into a local connection until the tunnel stops taking them.
class Pusher {
 public:
  explicit Pusher(int port) : client_(port) {
    thread_ = std::thread([this] {
      const std::string chunk(65536, 'p');
      while (client_.Send(chunk)) pushed_ += chunk.size();
      ended_ = true;
    });
  }
  ~Pusher() { thread_.join(); }
  // True once nothing more went in for a while, after at least a megabyte.
  bool WaitUntilStalled() {
    size_t last = 0;
    return WaitUntil([&] {
      const size_t now = pushed_;
      const bool stalled = now >= (1u << 20) && now == last;
      last = now;
      Sleep(500);
      return stalled || ended_;
    }, std::chrono::seconds(60)) && !ended_;
  }

 private:
  LoopbackClient client_;
  std::atomic<size_t> pushed_{0};
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

}  // namespace

// The relay server floods a local connection that never reads: what waits for it stays within
// a few megabytes, that connection is given up, and another connection goes on as before.
TEST_F(HostileRelay, AFloodForAConnectionThatNeverReadsEndsThatConnectionOnly) {
  RelayScript script;
  script.floodTrigger = kFlood;
  script.floodBytes = size_t{24} << 20;  // six times what may wait
  FakeRelayServer relay(script);
  void* handle = CreateTranslateClient("cam", "u", "p", 80, "127.0.0.1", relay.Port());
  ASSERT_NE(handle, nullptr);
  const int port = GetListenPort(handle);
  ASSERT_GT(port, 0);
  LoopbackClient healthy(port), deaf(port);
  ASSERT_TRUE(healthy.Send("ping"));
  ASSERT_EQ(healthy.Receive(4), "ping");

  const size_t before = testing_support::WorkingSetBytes();
  size_t most = before;
  ASSERT_TRUE(deaf.Send(kFlood));
  EXPECT_TRUE(WaitUntil([&] {
    const size_t now = testing_support::WorkingSetBytes();
    if (now > most) most = now;
    return relay.FloodSent() >= script.floodBytes;
  }, std::chrono::seconds(180))) << relay.FloodSent() << " bytes flooded";
  EXPECT_LT(most, before + (size_t{9} << 20)) << "grew by " << ((most - before) >> 20) << " MB";
  EXPECT_TRUE(deaf.WaitForClose(20000));

  ASSERT_TRUE(healthy.Send("again"));
  EXPECT_EQ(healthy.Receive(5), "again");
  EXPECT_EQ(FreeClientHandle(handle), 1);
}

// The relay server takes the setup and then reads nothing while a local user pushes into the
// tunnel: the client can still be freed within seconds.
TEST_F(HostileRelay, AClientWhoseRelayStoppedReadingIsFreedInSeconds) {
  RelayScript script;
  script.neverReads = true;
  FakeRelayServer relay(script);
  void* handle = CreateTranslateClient("cam", "u", "p", 80, "127.0.0.1", relay.Port());
  ASSERT_NE(handle, nullptr);
  const int port = GetListenPort(handle);
  ASSERT_GT(port, 0);
  Pusher pusher(port);
  ASSERT_TRUE(pusher.WaitUntilStalled());

  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(FreeClientHandle(handle), 1);
  EXPECT_LT(GetTickCount64() - start, 5000u);
}

// A client freed while what the relay returned for a local connection that never reads is
// still on its way (a send outstanding, or a queue past its bound), then the program ends: the
// free takes seconds at most, and Wine's server, which every program of the prefix needs, lives
// on. The program runs as a child; if the server died, this test's own process would end with
// it.
TEST_F(HostileRelay, AProgramThatFreesAClientWithDataOutstandingEndsCleanly) {
  for (const size_t floodMegabytes : {3, 20}) {
    SCOPED_TRACE(testing::Message() << floodMegabytes << " MB for the connection");
    RelayScript script;
    script.floodTrigger = kFlood;
    script.floodBytes = floodMegabytes << 20;
    FakeRelayServer relay(script);
    char eventName[64], command[MAX_PATH + 96];
    std::snprintf(eventName, sizeof eventName, "ferrylink_flood_out_%lu_%zu", GetCurrentProcessId(), floodMegabytes);
    HANDLE floodOut = CreateEventA(nullptr, TRUE, FALSE, eventName);
    ASSERT_NE(floodOut, nullptr);
    std::snprintf(command, sizeof command, "ferrylink_pending_exit.exe %d %s", relay.Port(), eventName);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child))
        << GetLastError();
    // Megabytes through Wine's sockets take minutes on a machine loaded many times over.
    EXPECT_TRUE(WaitUntil([&] { return relay.FloodSent() >= script.floodBytes; }, std::chrono::seconds(180)));
    SetEvent(floodOut);
    EXPECT_EQ(WaitForSingleObject(child.hProcess, 120000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(child.hProcess, &code);
    EXPECT_EQ(code, 0u) << "6: not freed, 8: the free took more than 5 s, else the program did not get that far";
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    CloseHandle(floodOut);
  }
}
