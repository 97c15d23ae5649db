/*
 * Drives the exported client functions from outside, between a fake relay server on one side and
 * real loopback connections on the other. A test creates a client, asks for its listen port,
 * connects to that port and sends a request; the relay's script answers under the request's tag,
 * and the answer has to come back on the connection that asked. GetListenPort comes before any
 * local connection, because the port exists only once the relay's setup record has been used. Live
 * datagrams take a second path, which stays shut until an octet-stream answer or datagram opens
 * it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "Ferrylink.h"
#include "relay/FakeRelayServer.h"
#include "support/LoopbackClient.h"
#include "support/RelaySeams.h"
#include "support/TempDir.h"

using fakes::FakeRelayServer;
using fakes::RelayDataRecord;
using fakes::RelayScript;
using testing_support::WaitUntil;

namespace {

// The call happens while the globals of this file are initialised, ahead of any test body, so the
// clients created below find the seams switched on.
const bool kSeamsOn = TurnOnRelaySeams();

// One relay client registered with a fake relay server, freed at the end.
class RelayedDevice {
 public:
  // The relay member is initialised before this body runs, so its port can be passed on here. The
  // handle stays null when creation fails, which tests have to check themselves.
  explicit RelayedDevice(RelayScript script = RelayScript()) : relay(std::move(script)) {
    handle = CreateTranslateClient("cam-17", "viewer", "s3cret", 8000, "127.0.0.1", relay.Port());
  }
  // This body runs before the members are destroyed, so the client ends while its relay server
  // still exists. A null handle is accepted as well.
  ~RelayedDevice() { FreeClientHandle(handle); }

  FakeRelayServer relay;
  void* handle = nullptr;
};

long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
      .count();
}

// A port on 127.0.0.1 where nothing listens: bound and never listening for as long as it is
// kept, so that no other program takes it meanwhile.
class UnusedTcpPort {
 public:
  UnusedTcpPort() : socket_(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)) {
    // The port is left at 0, so the system picks a free one at bind, and getsockname reads back
    // which it was.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof local;
    bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &size);
    port_ = ntohs(local.sin_port);
  }
  ~UnusedTcpPort() { closesocket(socket_); }
  // The destructor closes the socket, so a copy would close the same one a second time.
  UnusedTcpPort(const UnusedTcpPort&) = delete;
  UnusedTcpPort& operator=(const UnusedTcpPort&) = delete;
  uint16_t Port() const { return port_; }

 private:
  SOCKET socket_;
  uint16_t port_ = 0;
};

class FerrylinkClient : public ::testing::Test {
 protected:
  // A fixture outlives the locals of its test body, so Winsock is up before the first client or
  // socket is made and is let go only after the last of them.
  WinsockForTests winsock_;
};

}  // namespace

TEST_F(FerrylinkClient, RegisterRecordCarriesTheDeviceExactly) {
  RelayedDevice device;
  ASSERT_NE(device.handle, nullptr);
  ASSERT_TRUE(device.relay.WaitForRegister());

  std::string expected(1012, '\0');
  expected.replace(0, 2, "00");
  expected.replace(2, 6, "cam-17");
  expected.replace(32, 6, "viewer");
  expected.replace(62, 6, "s3cret");
  // 8000 is 0x1F40, so byte 93 holds 0x40 and byte 94 holds 0x1F. All 1012 bytes are compared, so
  // a stray value in an unused part of the record fails too.
  expected[93] = char(8000 & 0xFF);
  expected[94] = char(8000 >> 8);
  EXPECT_TRUE(device.relay.RegisterRecord() == expected);
}

TEST_F(FerrylinkClient, UnusableArgumentsAndUnreachableRelayGiveNoClient) {
  const std::string tooLong(31, 'x');
  const UnusedTcpPort unused;
  FakeRelayServer relay;
  // The over-long and missing texts are aimed at a relay that does listen, so a null handle there
  // comes from the argument and not from a failed connection.
  struct Case {
    const char* name;
    const char *device, *user, *password, *server;
    int serverPort;
  } cases[] = {
      {"device address over 30 bytes", tooLong.c_str(), "u", "p", "127.0.0.1", relay.Port()},
      {"user over 30 bytes", "cam", tooLong.c_str(), "p", "127.0.0.1", relay.Port()},
      {"password over 30 bytes", "cam", "u", tooLong.c_str(), "127.0.0.1", relay.Port()},
      {"no password", "cam", "u", nullptr, "127.0.0.1", relay.Port()},
      {"server name instead of address", "cam", "u", "p", "relay.invalid", relay.Port()},
      {"server port 0", "cam", "u", "p", "127.0.0.1", 0},
      {"nobody listening", "cam", "u", "p", "127.0.0.1", unused.Port()},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    void* handle = CreateTranslateClient(c.device, c.user, c.password, 80, c.server, c.serverPort);
    EXPECT_EQ(handle, nullptr) << c.name;
    // Refused at once or within the 2-second connect bound; a blocking connect would take far
    // longer. The slack is for a busy machine.
    EXPECT_LT(MillisecondsSince(start), 6000) << c.name;
    // Has something to free only if a case wrongly produced a client.
    FreeClientHandle(handle);
  }
  EXPECT_TRUE(relay.RegisterRecord().empty()) << "nothing was registered";
}

TEST_F(FerrylinkClient, ListenPortWaitsForALateSetup) {
  RelayScript script;
  script.setupDelayMs = 1000;
  RelayedDevice device(script);
  ASSERT_NE(device.handle, nullptr);
  const auto start = std::chrono::steady_clock::now();
  const int port = GetListenPort(device.handle);
  const long long waited = MillisecondsSince(start);
  // The port is there although the setup came a second late; how soon after it the call returns
  // depends on the scheduler, so only the wait before it is checked.
  EXPECT_GE(port, 48888);
  EXPECT_LE(port, 58888);
  // The relay's delay may begin before the clock is read here, so the floor is 800 ms and not the
  // full 1000.
  EXPECT_GE(waited, 800);
  LoopbackClient local(port);
  EXPECT_TRUE(local.Connected());
}

TEST_F(FerrylinkClient, ListenPortIsMinusOneWithoutSetup) {
  RelayScript script;
  script.setupDelayMs = fakes::kNeverSetUp;
  RelayedDevice device(script);
  ASSERT_NE(device.handle, nullptr);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(GetListenPort(device.handle), -1);
  // The -1 may come only after a wait. A call that gave up at once would also miss the setup that
  // is merely late, as in the test above.
  EXPECT_GE(MillisecondsSince(start), 2400);
  EXPECT_EQ(GetListenPort(nullptr), -1);
}

TEST_F(FerrylinkClient, SetupThatCannotBeUsedLeavesNoPort) {
  RelayScript script;
  script.group = "10.20.30.40";  // not a multicast group
  RelayedDevice device(script);
  // Creation does not wait for the setup record, so a bad group cannot make it fail; the fault
  // shows only as a missing port.
  ASSERT_NE(device.handle, nullptr);
  EXPECT_EQ(GetListenPort(device.handle), -1);
}

TEST_F(FerrylinkClient, RequestTravelsInChunksAndItsAnswerComesBack) {
  RelayedDevice device;
  const int port = GetListenPort(device.handle);
  ASSERT_GT(port, 0);
  LoopbackClient local(port);
  ASSERT_TRUE(local.Connected());
  std::string request(2000, '\0');
  // Since 7 is odd, i * 7 runs through all 256 byte values, NUL among them. A path that treated
  // the request as text would cut or change it.
  for (size_t i = 0; i < request.size(); ++i) request[i] = char(i * 7);
  ASSERT_TRUE(local.Send(request));
  EXPECT_EQ(local.Receive(request.size()), request);

  const auto records = device.relay.DataRecords();
  std::string carried;
  // TCP may split the request in different places, so the number of records is not checked, only
  // the bounds of the chunks and what they add up to.
  for (const RelayDataRecord& record : records) {
    EXPECT_EQ(record.kind, '1');
    EXPECT_GE(record.chunkLength, 1u);
    EXPECT_LE(record.chunkLength, 992u);
    EXPECT_EQ(record.tag, records[0].tag);
    EXPECT_EQ(record.liveFlag, 0u);
    carried += record.chunk;
  }
  EXPECT_EQ(carried, request);
}

TEST_F(FerrylinkClient, AnswersReturnToTheirOwnConnection) {
  RelayScript script;
  script.answer = [](const RelayDataRecord& record) {
    return std::vector<std::string>{"re:" + record.chunk};
  };
  RelayedDevice device(script);
  const int port = GetListenPort(device.handle);
  ASSERT_GT(port, 0);
  constexpr int kCount = 5;
  std::unique_ptr<LoopbackClient> locals[kCount];
  for (auto& local : locals) local = std::make_unique<LoopbackClient>(port);
  // All requests are sent before the first answer is read, so several tags are in use together and
  // a mixed-up answer would show.
  for (int i = 0; i < kCount; ++i) ASSERT_TRUE(locals[i]->Send("request " + std::to_string(i)));
  for (int i = 0; i < kCount; ++i) {
    // "re:" has 3 characters, "request " has 8 and the number 1, which makes 12. With kCount above
    // 10 the number would need two digits and this length would no longer fit.
    EXPECT_EQ(locals[i]->Receive(12), "re:request " + std::to_string(i));
  }
  std::set<uint32_t> tags;
  for (const RelayDataRecord& record : device.relay.DataRecords()) tags.insert(record.tag);
  EXPECT_EQ(tags.size(), size_t(kCount));
}

TEST_F(FerrylinkClient, ConnectionCloseAnswerArrivesWholeThenTheConnectionCloses) {
  const std::string answer =
      "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 10\r\n\r\n0123456789";
  RelayScript script;
  script.answer = [&](const RelayDataRecord&) { return std::vector<std::string>{answer}; };
  RelayedDevice device(script);
  LoopbackClient local(GetListenPort(device.handle));
  ASSERT_TRUE(local.Send("GET /cgi-bin/status HTTP/1.1\r\n\r\n"));
  std::string received;
  // The close has to come after the last body byte; a connection shut while bytes were still
  // waiting would fail the comparison below.
  EXPECT_TRUE(local.ReceiveUntilClosed(received));
  EXPECT_EQ(received, answer);
}

TEST_F(FerrylinkClient, ConnectionCloseAnswerLongerThanARecordIsNotCut) {
  const std::string body(1500, 'b');
  const std::string answer = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n" + body;
  // The header takes 60 bytes, so the first 900 carry 840 of the 1500 body bytes and 660 are still
  // owed. The client has to remember that debt between two records, or it would close after the
  // first one.
  const size_t firstPart = 900;
  RelayScript script;
  script.answer = [&](const RelayDataRecord&) {
    return std::vector<std::string>{answer.substr(0, firstPart)};
  };
  RelayedDevice device(script);
  LoopbackClient local(GetListenPort(device.handle));
  ASSERT_TRUE(local.Send("GET /snapshot.cgi HTTP/1.1\r\n\r\n"));
  // The first record is out before the rest of the body reaches the relay link.
  ASSERT_EQ(local.Receive(firstPart), answer.substr(0, firstPart));
  ASSERT_TRUE(device.relay.WaitForDataRecords(1));
  const uint32_t tag = device.relay.DataRecords().back().tag;
  const std::string rest = answer.substr(firstPart);
  ASSERT_TRUE(device.relay.SendRaw(FakeRelayServer::Record(uint32_t(rest.size()), tag, rest)));
  std::string received;
  EXPECT_TRUE(local.ReceiveUntilClosed(received));
  EXPECT_EQ(received, rest);
}

TEST_F(FerrylinkClient, LiveStreamIsForwardedOnceOctetStreamIsSeen) {
  const std::string header = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n";
  RelayScript script;
  script.livePort = FakeRelayServer::FreeUdpPort();
  script.answer = [&](const RelayDataRecord& record) {
    return std::vector<std::string>{record.liveFlag ? header : "plain"};
  };
  RelayedDevice device(script);
  const int port = GetListenPort(device.handle);
  ASSERT_GT(port, 0);

  LoopbackClient control(port), live(port);
  ASSERT_TRUE(control.Send("GET /status"));
  ASSERT_EQ(control.Receive(5), "plain");
  ASSERT_TRUE(live.Send("GET /livestream.cgi?user=viewer HTTP/1.1\r\n\r\n"));
  // Waiting for the header puts the datagrams behind the answer that opens forwarding; one sent
  // earlier could be dropped.
  ASSERT_EQ(live.Receive(header.size()), header);
  EXPECT_EQ(device.relay.DataRecords().back().liveFlag, 1u);

  ASSERT_TRUE(device.relay.SendLiveDatagram("frame-1"));
  ASSERT_TRUE(device.relay.SendLiveDatagram(std::string(1024, 'f')));
  EXPECT_EQ(live.Receive(7), "frame-1");
  EXPECT_EQ(live.Receive(1024), std::string(1024, 'f'));
  // The control connection was opened first and has been answered, so it is a working connection
  // that the stream could wrongly reach.
  EXPECT_EQ(control.Receive(1, 200), "") << "only the live connection gets the stream";
}

TEST_F(FerrylinkClient, DatagramWithOctetStreamSwitchesForwardingOnItself) {
  RelayScript script;
  script.livePort = FakeRelayServer::FreeUdpPort();
  script.answer = [](const RelayDataRecord&) { return std::vector<std::string>{"ok"}; };
  RelayedDevice device(script);
  LoopbackClient live(GetListenPort(device.handle));
  ASSERT_TRUE(live.Send("GET /livestream"));
  ASSERT_EQ(live.Receive(2), "ok");

  const std::string opener = "Content-Type: application/octet-stream";
  ASSERT_TRUE(device.relay.SendLiveDatagram("dropped: forwarding is off"));
  ASSERT_TRUE(device.relay.SendLiveDatagram(opener));
  ASSERT_TRUE(device.relay.SendLiveDatagram("frame-2"));
  // Nothing may stand in front of the opener, which shows that the first datagram was dropped. The
  // opener itself is delivered too, not just used as a switch.
  EXPECT_EQ(live.Receive(opener.size() + 7), opener + "frame-2");
}

TEST_F(FerrylinkClient, AnswerForAnUnknownTagDoesNotSwitchForwardingOn) {
  RelayScript script;
  script.livePort = FakeRelayServer::FreeUdpPort();
  script.answer = [](const RelayDataRecord&) { return std::vector<std::string>{"ok"}; };
  RelayedDevice device(script);
  LoopbackClient live(GetListenPort(device.handle));
  ASSERT_TRUE(live.Send("GET /livestream"));
  ASSERT_EQ(live.Receive(2), "ok");
  const uint32_t tag = device.relay.DataRecords().at(0).tag;

  // The text would open forwarding if it were judged before its tag. The "sync" record follows on
  // the same link, so once that has arrived this one has been dealt with, and a missing frame is
  // not a matter of timing.
  ASSERT_TRUE(device.relay.SendRaw(FakeRelayServer::Record(12, tag + 1, "octet-stream", 1)));
  ASSERT_TRUE(device.relay.SendRaw(FakeRelayServer::Record(4, tag, "sync", 0)));
  ASSERT_EQ(live.Receive(4), "sync");
  ASSERT_TRUE(device.relay.SendLiveDatagram("frame"));
  EXPECT_EQ(live.Receive(1, 300), "");
}

TEST_F(FerrylinkClient, MisbehavingRecordsAreDroppedWithoutHarm) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture anything. The tag is handed in
    // because it is known only after the connection has sent its first request.
    std::string (*records)(FakeRelayServer& relay, uint32_t tag);
    std::string delivered;
  } cases[] = {
      {"record for an unknown tag",
       [](FakeRelayServer&, uint32_t tag) { return FakeRelayServer::Record(5, tag + 1, "WRONG"); }, ""},
      {"length 0",
       [](FakeRelayServer&, uint32_t tag) { return FakeRelayServer::Record(0, tag, "WRONG"); }, ""},
      {"length 996",
       [](FakeRelayServer&, uint32_t tag) {
         // The chunk area runs from byte 1 to 995, with the next field at 996. A length of 996
         // claims one byte more than that area holds, while the 995 bytes given here still fit.
         return FakeRelayServer::Record(996, tag, std::string(995, 'W'));
       },
       ""},
      {"second setup record", [](FakeRelayServer& relay, uint32_t) { return relay.SetupRecord(); }, ""},
      {"length 40 after setup is data",
       [](FakeRelayServer&, uint32_t tag) { return FakeRelayServer::Record(40, tag, std::string(40, 'd')); },
       std::string(40, 'd')},
      {"two records in one write",
       [](FakeRelayServer&, uint32_t tag) {
         // Both records may arrive in a single receive, so they have to be told apart by the
         // record size and not by how the bytes came in.
         return FakeRelayServer::Record(3, tag, "one") + FakeRelayServer::Record(3, tag, "two");
       },
       "onetwo"},
  };
  for (const Case& c : cases) {
    RelayedDevice device;
    const int port = GetListenPort(device.handle);
    ASSERT_GT(port, 0) << c.name;
    LoopbackClient local(port);
    ASSERT_TRUE(local.Send("ping"));
    ASSERT_EQ(local.Receive(4), "ping") << c.name;
    const uint32_t tag = device.relay.DataRecords().at(0).tag;

    ASSERT_TRUE(device.relay.SendRaw(c.records(device.relay, tag)));
    // A good record sent right behind the odd one. When "pong" arrives directly after what the
    // case delivers, nothing else got through and the record boundaries still hold.
    ASSERT_TRUE(device.relay.SendRaw(FakeRelayServer::Record(4, tag, "pong")));
    EXPECT_EQ(local.Receive(c.delivered.size() + 4), c.delivered + "pong") << c.name;
    // A second setup record must not move the port, since local programs already use the first
    // one.
    EXPECT_EQ(GetListenPort(device.handle), port) << c.name;
    ASSERT_TRUE(local.Send("again"));
    EXPECT_EQ(local.Receive(5), "again") << c.name;
  }
}

TEST_F(FerrylinkClient, DroppedRelayLinkClosesLocalConnections) {
  RelayedDevice device;
  const int port = GetListenPort(device.handle);
  LoopbackClient first(port), second(port);
  ASSERT_TRUE(first.Send("a"));
  ASSERT_EQ(first.Receive(1), "a");
  ASSERT_TRUE(second.Send("b"));
  ASSERT_EQ(second.Receive(1), "b");

  device.relay.DropLinks();
  EXPECT_TRUE(first.WaitForClose());
  EXPECT_TRUE(second.WaitForClose());

  LoopbackClient late(port);
  ASSERT_TRUE(late.Connected());
  // New connections are still accepted without a relay link. It is the request that cannot be
  // passed on that ends this one, so whether the local send succeeds does not matter.
  late.Send("c");
  EXPECT_TRUE(late.WaitForClose()) << "a request that cannot reach the relay ends its connection";
}

TEST_F(FerrylinkClient, FreeClientHandleEndsTheClientOnce) {
  FakeRelayServer relay;
  void* handle = CreateTranslateClient("cam", "u", "p", 80, "127.0.0.1", relay.Port());
  ASSERT_NE(handle, nullptr);
  const int port = GetListenPort(handle);
  ASSERT_GT(port, 0);
  LoopbackClient local(port);
  ASSERT_TRUE(local.Send("x"));
  ASSERT_EQ(local.Receive(1), "x");

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(FreeClientHandle(handle), 1);
  // Well below the 10-second limit on joining a thread that does not end.
  EXPECT_LT(MillisecondsSince(start), 8000);
  EXPECT_TRUE(local.WaitForClose());
  EXPECT_EQ(GetListenPort(handle), -1);
  EXPECT_EQ(FreeClientHandle(handle), 0) << "a freed handle names nothing";
  EXPECT_EQ(FreeClientHandle(nullptr), 1);
  // This address was never handed out as a handle, so it has to be looked up among the known
  // clients before it is followed. Unknown handles give 0, while null counts as already freed and
  // gives 1.
  EXPECT_EQ(FreeClientHandle(reinterpret_cast<void*>(0x12345678)), 0);
}

TEST_F(FerrylinkClient, ClientsTakeDifferentPorts) {
  // Both clients live until the end of the test, so neither port has been given back when the two
  // are compared.
  RelayedDevice first, second;
  const int a = GetListenPort(first.handle), b = GetListenPort(second.handle);
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_NE(a, b);
  EXPECT_NE(first.handle, second.handle);
}
