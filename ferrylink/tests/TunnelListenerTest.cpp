#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "PortRotation.h"
#include "RelayRecord.h"
#include "TunnelListener.h"
#include "support/LoopbackClient.h"
#include "support/TempDir.h"

using namespace ferrylink;
using testing_support::WaitUntil;

namespace {

// Holds copies of the fields and the chunk, so it does not depend on the record's bytes after the
// callback has returned.
struct SeenRecord {
  uint32_t tag, live, length;
  std::string chunk;
  std::chrono::steady_clock::time_point at;
};

// Stands in for the relay client behind a listener: keeps every record the listener hands on.
class RecordingRelay {
 public:
  // Static because the callback is a plain function with a user pointer, which carries the object.
  // The answer 1 takes the record and 0 refuses it; a refused record of the right size and source
  // is still kept, so tests can see it.
  static int Take(const uint8_t* bytes, int length, int source, void* self) {
    auto* relay = static_cast<RecordingRelay*>(self);
    if (length != int(kRecordSize) || source != kFromLocal) return 0;
    const RelayRecord& record = *reinterpret_cast<const RelayRecord*>(bytes);
    std::lock_guard<std::mutex> hold(relay->lock_);
    const uint32_t chunkLength = ReadU32(record.bytes + 1004);
    relay->records_.push_back({TagOf(record), LiveFlagOf(record), chunkLength,
                               std::string(reinterpret_cast<const char*>(record.bytes) + 1, chunkLength),
                               std::chrono::steady_clock::now()});
    return relay->accept_ ? 1 : 0;
  }
  // Returns a copy made under the lock, so a test can go through it while the listener adds more.
  std::vector<SeenRecord> Records() {
    std::lock_guard<std::mutex> hold(lock_);
    return records_;
  }
  bool WaitFor(size_t count) {
    return WaitUntil([&] { return Records().size() >= count; });
  }
  void RefuseRecords() { accept_ = false; }

 private:
  std::mutex lock_;
  std::vector<SeenRecord> records_;
  bool accept_ = true;
};

class FerrylinkListener : public ::testing::Test {
 protected:
  void StartListener(const char* acceptPauseMs = "0") {
    // Written at each start, so a pause chosen by one test does not carry over into the next.
    SetEnvironmentVariableA("WARDVUE_SEAM_RELAY_ACCEPT_PAUSE_MS", acceptPauseMs);
    ASSERT_EQ(listener_.SetCallBack(&RecordingRelay::Take, &relay_), 1);
    // The rotation is shared by the whole process, so a later test goes on to another port, and a
    // port that cannot be opened is skipped.
    port_ = PortRotation::Process().OpenOnNextPort(
        [this](int port) { return listener_.Start(port) == 1; });
    ASSERT_GT(port_, 0);
  }
  // A connected client whose first request has reached the relay, so its tag is known.
  uint32_t Introduce(LoopbackClient& client, const std::string& request) {
    // The record at this index is taken to be the one for this request. That holds only while no
    // other client is sending, so clients have to be introduced one after another.
    const size_t before = relay_.Records().size();
    EXPECT_TRUE(client.Send(request));
    EXPECT_TRUE(relay_.WaitFor(before + 1));
    return relay_.Records().at(before).tag;
  }
  void Post(uint32_t tag, const std::string& bytes) {
    ASSERT_EQ(listener_.PostSend(tag, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 1);
  }

  // Members are destroyed in reverse order: the listener goes first, while the relay it calls into
  // and Winsock are still there.
  WinsockForTests winsock_;
  RecordingRelay relay_;
  CTunnelListener listener_;
  int port_ = 0;
};

}  // namespace

TEST_F(FerrylinkListener, CallBackNeedsBothFunctionAndUser) {
  EXPECT_EQ(listener_.SetCallBack(nullptr, &relay_), 0);
  EXPECT_EQ(listener_.SetCallBack(&RecordingRelay::Take, nullptr), 0);
}

TEST_F(FerrylinkListener, RequestIsCutIntoChunksOf992WithOneTag) {
  StartListener("200");  // the whole request is waiting when the first receive is posted
  LoopbackClient client(port_);
  ASSERT_TRUE(client.Connected());
  std::string request(2000, '\0');
  for (size_t i = 0; i < request.size(); ++i) request[i] = char('a' + i % 26);
  ASSERT_TRUE(client.Send(request));
  ASSERT_TRUE(relay_.WaitFor(3));

  const auto records = relay_.Records();
  ASSERT_EQ(records.size(), 3u);
  // The sizes follow from receives of 1024 bytes: the first is cut into 992 + 32, and the
  // remaining 2000 - 1024 = 976 fit into one chunk.
  EXPECT_EQ(records[0].length, 992u);
  EXPECT_EQ(records[1].length, 32u);
  EXPECT_EQ(records[2].length, 976u);
  EXPECT_EQ(records[0].chunk + records[1].chunk + records[2].chunk, request);
  EXPECT_GE(records[0].tag, 0x10000u);
  EXPECT_EQ(records[1].tag, records[0].tag);
  EXPECT_EQ(records[2].tag, records[0].tag);
  EXPECT_EQ(records[0].live, 0u);
}

TEST_F(FerrylinkListener, LiveFlagIsJudgedPerReceive) {
  StartListener();
  LoopbackClient client(port_);
  Introduce(client, "GET /livestream.cgi HTTP/1.1\r\n\r\n");
  // Sent on the same connection, after the first request has been recorded, so the two arrive in
  // separate receives and the flag must not stick.
  Introduce(client, "GET /status HTTP/1.1\r\n\r\n");
  const auto records = relay_.Records();
  EXPECT_EQ(records[0].live, 1u);
  EXPECT_EQ(records[1].live, 0u);
}

TEST_F(FerrylinkListener, AnswersReachTheConnectionTheirTagNames) {
  StartListener();
  LoopbackClient first(port_), second(port_), third(port_);
  // A braced list is evaluated from left to right, so the introductions do not overlap. The
  // answers below go out in another order, which shows that the tag decides and not the order of
  // arrival.
  const uint32_t tags[] = {Introduce(first, "one"), Introduce(second, "two"), Introduce(third, "three")};
  EXPECT_NE(tags[0], tags[1]);
  EXPECT_NE(tags[1], tags[2]);
  Post(tags[2], "for third");
  Post(tags[0], "for first");
  Post(tags[1], "for second");
  EXPECT_EQ(first.Receive(9), "for first");
  EXPECT_EQ(second.Receive(10), "for second");
  EXPECT_EQ(third.Receive(9), "for third");
  EXPECT_EQ(listener_.PostSend(0x7FFFFFFF, reinterpret_cast<const uint8_t*>("x"), 1), 0);
}

TEST_F(FerrylinkListener, ConnectionCloseIsHonouredAfterTheWholeResponse) {
  struct Case {
    const char* response;
    bool closes;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nlast words", true},
      {"HTTP/1.1 200 OK\r\nConnection: close\r\nConnection: Keep-Alive\r\n\r\nmore", false},
      {"HTTP/1.1 200 OK\r\nConnection: Keep-Alive\r\n\r\nmore", false},
  };
  StartListener();
  for (const Case& c : cases) {
    LoopbackClient client(port_);
    const uint32_t tag = Introduce(client, "GET / HTTP/1.1\r\n\r\n");
    const std::string response = c.response;
    Post(tag, response);
    if (c.closes) {
      std::string received;
      EXPECT_TRUE(client.ReceiveUntilClosed(received)) << c.response;
      EXPECT_EQ(received, response);
      EXPECT_FALSE(listener_.HasConnection(tag));
    } else {
      EXPECT_EQ(client.Receive(response.size()), response);
      // A second answer shows that the connection is still usable and was not just slow to close.
      Post(tag, "still here");
      EXPECT_EQ(client.Receive(10), "still here") << c.response;
    }
  }
}

TEST_F(FerrylinkListener, LargeResponseIsSentWholeBeforeTheClose) {
  StartListener();
  LoopbackClient client(port_);
  const uint32_t tag = Introduce(client, "GET / HTTP/1.1\r\n\r\n");
  std::string response = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
  // As large as may wait for one connection: far more than the socket buffers hold at once.
  response.append(ferrylink::TunnelConnection::kMostQueuedBytes - response.size(), 'b');
  Post(tag, response);
  std::string received;
  ASSERT_TRUE(client.ReceiveUntilClosed(received, 30000));
  EXPECT_EQ(received.size(), response.size());
  // Compared inside EXPECT_TRUE, so a mismatch does not print both long texts.
  EXPECT_TRUE(received == response);
}

TEST_F(FerrylinkListener, ClosedPeerIsForgotten) {
  StartListener();
  {
    LoopbackClient client(port_);
    Introduce(client, "hello");
    EXPECT_EQ(listener_.ConnectionCount(), 1u);
  }
  // The client's socket closed at the end of the block above, but the listener learns of it later,
  // so the count is polled.
  EXPECT_TRUE(WaitUntil([&] { return listener_.ConnectionCount() == 0; }));
}

TEST_F(FerrylinkListener, ConnectionIsClosedWhenTheRelayRefusesItsRecord) {
  StartListener();
  relay_.RefuseRecords();
  LoopbackClient client(port_);
  ASSERT_TRUE(client.Send("hello"));
  // The record does reach the relay; it is the 0 returned by Take that has to end the connection.
  EXPECT_TRUE(client.WaitForClose());
  EXPECT_TRUE(WaitUntil([&] { return listener_.ConnectionCount() == 0; }));
}

TEST_F(FerrylinkListener, CloseAllEndsEveryConnection) {
  StartListener();
  LoopbackClient first(port_), second(port_);
  Introduce(first, "a");
  Introduce(second, "b");
  listener_.CloseAllConnections();
  EXPECT_TRUE(first.WaitForClose());
  EXPECT_TRUE(second.WaitForClose());
  // Read without polling: once both peers have seen the close, the listener must hold neither
  // connection.
  EXPECT_EQ(listener_.ConnectionCount(), 0u);
}

TEST_F(FerrylinkListener, AcceptThreadTakesOneConnectionPerPause) {
  StartListener("300");
  // Measured from before the first connection: a busy machine may read the first record late,
  // which shortens the gap between the two records, but the second connection is never taken
  // before a pause has passed since the first.
  const auto start = std::chrono::steady_clock::now();
  LoopbackClient first(port_), second(port_);
  ASSERT_TRUE(first.Send("a"));
  ASSERT_TRUE(second.Send("b"));
  ASSERT_TRUE(relay_.WaitFor(2));
  const auto records = relay_.Records();
  const auto second_taken = std::chrono::duration_cast<std::chrono::milliseconds>(records[1].at - start);
  // The floor lies 10 ms below the 300 ms pause, which leaves room for timer rounding.
  EXPECT_GE(second_taken.count(), 290);
}

TEST_F(FerrylinkListener, StopClosesConnections) {
  StartListener();
  LoopbackClient client(port_);
  Introduce(client, "a");
  // The fixture destroys the listener afterwards, so ending it after an explicit stop is covered
  // as well.
  listener_.Stop();
  EXPECT_TRUE(client.WaitForClose());
  EXPECT_EQ(listener_.ConnectionCount(), 0u);
}
