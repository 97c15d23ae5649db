// Measures the relay tunnel through the fake relay server on 127.0.0.1:
//   ferrylink_bench [accept pause in ms for the load run, default: the listener's own]
// 1. 10 MiB through one tunnel connection: upstream only, downstream only, and echoed.
// 2. 64 local connections at once, each echoing 64 KiB, checked for loss and misrouting.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Ferrylink.h"
#include "relay/FakeRelayServer.h"
#include "support/LoopbackClient.h"

using fakes::FakeRelayServer;
using fakes::RelayDataRecord;
using fakes::RelayScript;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kTransfer = 10u << 20;
constexpr int kConnections = 64;
constexpr size_t kPerConnection = 64u << 10;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Repeatable bytes from a linear congruential generator, whose starting value depends on the seed.
// The top byte is taken because the low bits of such a generator repeat after short cycles.
std::string Pattern(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  unsigned value = seed * 2654435761u + 1;
  for (char& byte : bytes) {
    value = value * 1103515245u + 12345u;
    byte = char(value >> 24);
  }
  return bytes;
}

// The relay is a member, so it is up before the constructor's body asks for its port, and it is
// destroyed only after the destructor's body has freed the client that uses it.
struct Tunnel {
  explicit Tunnel(RelayScript script) : relay(std::move(script)) {
    handle = CreateTranslateClient("bench-cam", "viewer", "secret", 80, "127.0.0.1", relay.Port());
    port = handle ? GetListenPort(handle) : -1;
  }
  ~Tunnel() { FreeClientHandle(handle); }
  FakeRelayServer relay;
  void* handle = nullptr;
  int port = -1;
};

// Bytes are divided by 1 << 20 and then by the time: 10,485,760 bytes in 2 s give 5.00 MiB/s.
void Report(const char* what, size_t bytes, double seconds, bool intact) {
  std::printf("%-34s %6.2f s  %8.2f MiB/s  %s\n", what, seconds,
              double(bytes) / (1 << 20) / seconds, intact ? "intact" : "DAMAGED");
}

bool Upstream() {
  RelayScript script;
  // Answers with no payloads, so the run measures one direction only.
  script.answer = [](const RelayDataRecord&) { return std::vector<std::string>{}; };
  Tunnel tunnel(script);
  LoopbackClient local(tunnel.port);
  const std::string data = Pattern(kTransfer, 1);
  const auto start = Clock::now();
  local.Send(data);
  const bool arrived = tunnel.relay.WaitForDataBytes(kTransfer, std::chrono::seconds(120));
  // Taken before the records are joined and compared, so that work stays out of the figure.
  const double seconds = SecondsSince(start);
  std::string carried;
  // Joined in the order of the records, so a lost, repeated or misplaced chunk makes the
  // comparison fail.
  for (const RelayDataRecord& record : tunnel.relay.DataRecords()) carried += record.chunk;
  Report("10 MiB local -> relay", kTransfer, seconds, arrived && carried == data);
  return carried == data;
}

bool Downstream() {
  const std::string data = Pattern(kTransfer, 2);
  RelayScript script;
  script.answer = [&](const RelayDataRecord&) {
    std::vector<std::string> payloads;
    // Cuts the 10,485,760 bytes into 10,538 payloads of 995 bytes and a last one of 450.
    for (size_t offset = 0; offset < data.size(); offset += 995) payloads.push_back(data.substr(offset, 995));
    return payloads;
  };
  Tunnel tunnel(script);
  LoopbackClient local(tunnel.port);
  // The relay script speaks only in answer to a data record, so this short request sets off the
  // download.
  local.Send("GET /download");
  const auto start = Clock::now();
  const std::string received = local.Receive(kTransfer, 120000);
  Report("10 MiB relay -> local", kTransfer, SecondsSince(start), received == data);
  return received == data;
}

bool Echo() {
  Tunnel tunnel{RelayScript()};
  LoopbackClient local(tunnel.port);
  const std::string data = Pattern(kTransfer, 3);
  const auto start = Clock::now();
  // Sends on a second thread because the echo returns while data still goes out. If nobody read it
  // meanwhile, full buffers could stall both directions.
  std::thread writer([&] { local.Send(data); });
  const std::string received = local.Receive(kTransfer, 120000);
  writer.join();
  Report("10 MiB echoed (both ways)", kTransfer, SecondsSince(start), received == data);
  return received == data;
}

bool Load() {
  Tunnel tunnel{RelayScript()};
  std::vector<std::unique_ptr<LoopbackClient>> locals;
  // The clients are all built before the clock starts.
  for (int i = 0; i < kConnections; ++i) locals.push_back(std::make_unique<LoopbackClient>(tunnel.port));
  std::atomic<int> intact{0};
  std::atomic<long long> slowestMs{0};
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < kConnections; ++i) {
    // The index is captured by value, since the loop changes it while the threads start.
    threads.emplace_back([&, i] {
      // Seeds 100 to 163 give each connection its own bytes, so an echo that reaches the wrong
      // connection is not counted as intact.
      const std::string data = Pattern(kPerConnection, 100 + unsigned(i));
      std::thread writer([&] { locals[i]->Send(data); });
      const std::string received = locals[i]->Receive(data.size(), 180000);
      writer.join();
      if (received == data) ++intact;
      const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
      long long seen = slowestMs;
      // A failed exchange loads the current value into seen, so the loop ends once ms is stored or
      // another thread has stored at least as much.
      while (ms > seen && !slowestMs.compare_exchange_weak(seen, ms)) {
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const double seconds = SecondsSince(start);
  // The total is 64 times 64 KiB, or 4 MiB, counted in one direction.
  std::printf("%d connections x %zu KiB echoed:     %6.2f s  %8.2f MiB/s  %d/%d intact\n",
              kConnections, kPerConnection >> 10, seconds,
              double(kConnections * kPerConnection) / (1 << 20) / seconds, intact.load(), kConnections);
  return intact == kConnections;
}

}  // namespace

int main(int argc, char** argv) {
  WinsockForTests winsock;
  // The one connection of a transfer is served at once, so the figures are the transfer's.
  SetEnvironmentVariableA("WARDVUE_SEAM_RELAY_ACCEPT_PAUSE_MS", "0");
  bool ok = Upstream();
  // The call stands before ok, so a failed run does not keep the later ones from running.
  ok = Downstream() && ok;
  ok = Echo() && ok;
  // Without an argument the null removes the variable set above, and the load run gets the
  // listener's own pause.
  SetEnvironmentVariableA("WARDVUE_SEAM_RELAY_ACCEPT_PAUSE_MS", argc > 1 ? argv[1] : nullptr);
  std::printf("load run, accept pause: %s ms\n", argc > 1 ? argv[1] : "default (1000)");
  ok = Load() && ok;
  return ok ? 0 : 1;
}
