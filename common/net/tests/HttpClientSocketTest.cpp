// The camera request clients against a small loopback server that answers as each case needs:
// in pieces, too long, not at all, or by closing.
#include "net/HttpClientSocket.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "WinsockSession.h"
#include "support/LoopbackListener.h"
#include "support/TempDir.h"

namespace {

using testing_support::WaitUntil;

// Accepts connections on 127.0.0.1 and hands each one that sends a byte to the answer function;
// probes (connect and reset) are only counted.
class ScriptedServer {
 public:
  using Answer = std::function<void(SOCKET client, const std::string& request)>;

  // The listener is open before the thread starts, so Port() is valid and clients can connect as
  // soon as the constructor returns.
  explicit ScriptedServer(Answer answer) : answer_(std::move(answer)) {
    listener_ = testing_support::ListenOnLoopback(&port_);
    thread_ = std::thread([this] { Run(); });
  }
  // The thread notices the flag once its current accept wait or answer has ended, so an answer
  // that sleeps delays the destructor. The listener is closed after the join because Run() still
  // uses it until then.
  ~ScriptedServer() {
    stop_ = true;
    thread_.join();
    closesocket(listener_);
  }

  unsigned short Port() const { return port_; }
  // Holds the requests of all connections so far, joined together in order of arrival.
  std::string Received() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return received_;
  }

 private:
  void Run() {
    while (!stop_) {
      SOCKET client = testing_support::AcceptWithin(listener_, 20);
      if (client == INVALID_SOCKET) continue;
      // Connections are served one after another: while an answer sleeps, the next client waits in
      // the listen queue.
      std::string request = ReadRequest(client);
      if (!request.empty()) answer_(client, request);
      closesocket(client);
    }
  }
  // Everything that arrives until a short quiet spell (or the end).
  std::string ReadRequest(SOCKET client) {
    std::string request;
    char chunk[2048];
    for (;;) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(client, &readable);
      // Allows two seconds for the first byte, then 300 ms of quiet after each chunk. Unless the
      // client closes, an answer therefore starts at least 300 ms after the last request byte, and
      // the clients' receive limits must outlast that.
      timeval wait{0, request.empty() ? 2000000 : 300000};
      if (select(0, &readable, nullptr, nullptr, &wait) != 1) break;
      const int count = recv(client, chunk, sizeof chunk, 0);
      if (count <= 0) break;
      request.append(chunk, count);
    }
    // Stored before the answer runs, so a client that has its reply can already find its request
    // in Received().
    std::lock_guard<std::mutex> hold(mutex_);
    received_ += request;
    return request;
  }

  // Declared first so that Winsock is up before the listener is made and stays up until the other
  // members are gone.
  wv::WinsockSession winsock_;
  Answer answer_;
  SOCKET listener_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::string received_;
  std::thread thread_;
};

void SendText(SOCKET client, const std::string& text) { testing_support::SendAllBytes(client, text); }

// A port nothing listens on: a server's, once it has gone.
unsigned short DeadPort() {
  // The port number is read while the server still lives; its destructor then closes the listener.
  ScriptedServer gone([](SOCKET, const std::string&) {});
  return gone.Port();
}

// Together these make one complete reply. The cut falls inside the headers, so a client that stops
// after the first piece has neither the end of the headers nor the body.
const std::string kHead = "HTTP/1.1 200 OK\r\n";
const std::string kBody = "Content-Length: 5\r\n\r\nhello";

}  // namespace

// Keeps Winsock running for the clients themselves, also where no ScriptedServer is alive, as
// after DeadPort().
class HttpClientSocketTest : public ::testing::Test {
 protected:
  wv::WinsockSession winsock_;
};

// Pins down the result codes: Open gives 0 when the probe finds nobody and -1 for an empty host or
// port zero, and Send without a connection gives -2.
TEST_F(HttpClientSocketTest, AHostThatRefusesFailsAtTheProbeAndBadTargetsFailAtOnce) {
  CHttpClientSocket refused("127.0.0.1", DeadPort());
  EXPECT_EQ(refused.Open(1, 2), 0);  // the probe, not the connect, said no
  EXPECT_EQ(refused.Send("GET / HTTP/1.1\r\n\r\n", 3), -2);
  CHttpClientSocket noHost("", 80), noPort("127.0.0.1", 0), name("localhost", 80);
  EXPECT_EQ(noHost.Open(1, 2), -1);
  EXPECT_EQ(noPort.Open(1, 2), -1);
  EXPECT_EQ(name.Open(1, 2), 0);  // no name lookup: nothing to probe
}

TEST_F(HttpClientSocketTest, ARequestFillsTheBufferExactlyAndOneByteMoreIsRefused) {
  ScriptedServer server([](SOCKET client, const std::string&) { SendText(client, kHead + kBody); });
  // "GET /" is five characters long, so the padding brings the request to exactly kBufferBytes.
  const std::string exact = "GET /" + std::string(CHttpClientSocket::kBufferBytes - 5, 'a');
  CHttpClientSocket client("127.0.0.1", server.Port());
  ASSERT_EQ(client.Open(37020, 37200), 1);
  // The refusal must leave the connection usable, since the exact-size request goes out on it
  // afterwards.
  EXPECT_EQ(client.Send((exact + "b").c_str(), 5), -1);
  // An empty request succeeds without sending anything: Received() below holds the exact-size
  // request alone.
  EXPECT_EQ(client.Send("", 0), 1);
  ASSERT_EQ(client.Send(exact.c_str(), 5), 1);
  ASSERT_EQ(client.Receive(50), 1);
  EXPECT_EQ(std::string(client.GetReply()), kHead + kBody);
  EXPECT_EQ(server.Received(), exact);
  EXPECT_EQ(client.Receive(50), -2);  // one reply per request
}

TEST_F(HttpClientSocketTest, AReplyInPiecesIsTakenWholeAndALongOneIsCutAtTheBuffer) {
  ScriptedServer pieces([](SOCKET client, const std::string&) {
    SendText(client, kHead);
    Sleep(40);
    SendText(client, kBody);
    // Keeps the connection open for a while, so that a close does not follow directly on the
    // second piece.
    Sleep(300);
  });
  CHttpClientSocket first("127.0.0.1", pieces.Port());
  ASSERT_EQ(first.Open(1, 2), 1);
  ASSERT_EQ(first.Send("GET / HTTP/1.1\r\n\r\n", 5), 1);
  ASSERT_EQ(first.Receive(50), 1);
  EXPECT_EQ(std::string(first.GetReply()), kHead + kBody);

  ScriptedServer longer([](SOCKET client, const std::string&) { SendText(client, std::string(1500, 'x')); });
  CHttpClientSocket second("127.0.0.1", longer.Port());
  ASSERT_EQ(second.Open(1, 2), 1);
  ASSERT_EQ(second.Send("GET / HTTP/1.1\r\n\r\n", 5), 1);
  ASSERT_EQ(second.Receive(50), 1);
  // Shows a cut as long as kBufferBytes stays below 1500. The reply is read as a C string, so a
  // terminator must follow even a full buffer.
  EXPECT_EQ(std::string(second.GetReply()), std::string(CHttpClientSocket::kBufferBytes, 'x'));
}

TEST_F(HttpClientSocketTest, SilenceAndAClosedConnectionAreFailures) {
  ScriptedServer silent([](SOCKET, const std::string&) { Sleep(1500); });
  CHttpClientSocket waiting("127.0.0.1", silent.Port());
  ASSERT_EQ(waiting.Open(1, 2), 1);
  ASSERT_EQ(waiting.Send("GET / HTTP/1.1\r\n\r\n", 5), 1);
  // The limit has to run out while the server still sleeps; a close with no reply gives -1
  // instead, as the second half shows.
  EXPECT_EQ(waiting.Receive(3), -2);
  EXPECT_STREQ(waiting.GetReply(), "");

  // Ends the sending direction without any data, so the client reads an end of stream rather than
  // a timeout.
  ScriptedServer closing([](SOCKET client, const std::string&) { shutdown(client, SD_SEND); });
  CHttpClientSocket closed("127.0.0.1", closing.Port());
  ASSERT_EQ(closed.Open(1, 2), 1);
  ASSERT_EQ(closed.Send("GET / HTTP/1.1\r\n\r\n", 5), 1);
  EXPECT_EQ(closed.Receive(50), -1);
}

TEST_F(HttpClientSocketTest, TheQueryClientEndsWhenTheReplyStopsOrTheDeviceCloses) {
  // A device that keeps the connection open after its answer: the quiet spell ends the read.
  ScriptedServer keepsOpen([](SOCKET client, const std::string&) {
    SendText(client, kHead);
    // This gap is shorter than the quiet spell given to ReceiveFor, so it must not be taken for
    // the end of the reply.
    Sleep(50);
    SendText(client, kBody);
    Sleep(4000);
  });
  CHttpQuerySocket open("127.0.0.1", keepsOpen.Port());
  ASSERT_EQ(open.Open(1, 2), 1);
  ASSERT_EQ(open.Send("GET / HTTP/1.1\r\n\r\n", 20), 1);
  const ULONGLONG start = GetTickCount64();
  ASSERT_EQ(open.ReceiveFor(20, 500), 1);
  // The server holds the connection for 4000 ms after its last piece, so a return within 3500 ms
  // cannot have been caused by the close.
  EXPECT_LT(GetTickCount64() - start, 3500u);
  EXPECT_EQ(std::string(open.GetReply()), kHead + kBody);

  ScriptedServer big([](SOCKET client, const std::string&) { SendText(client, std::string(5000, 'y')); });
  CHttpQuerySocket cut("127.0.0.1", big.Port());
  ASSERT_EQ(cut.Open(1, 2), 1);
  // A request as long as the buffer must still be accepted.
  ASSERT_EQ(cut.Send(std::string(CHttpQuerySocket::kBufferBytes, 'q').c_str(), 20), 1);
  ASSERT_EQ(cut.ReceiveFor(20, 0), 1);
  // The 5000 bytes sent have to exceed kBufferBytes for this to show a cut; the length excludes
  // the terminator.
  EXPECT_EQ(cut.ReplyLength(), CHttpQuerySocket::kBufferBytes);
  EXPECT_EQ(std::string(cut.GetReply()), std::string(CHttpQuerySocket::kBufferBytes, 'y'));

  ScriptedServer silent([](SOCKET, const std::string&) { Sleep(2500); });
  CHttpQuerySocket nothing("127.0.0.1", silent.Port());
  ASSERT_EQ(nothing.Open(1, 2), 1);
  ASSERT_EQ(nothing.Send("GET / HTTP/1.1\r\n\r\n", 20), 1);
  EXPECT_EQ(nothing.ReceiveFor(1, 500), -2);

  ScriptedServer closing([](SOCKET client, const std::string&) { shutdown(client, SD_SEND); });
  CHttpQuerySocket closed("127.0.0.1", closing.Port());
  ASSERT_EQ(closed.Open(1, 2), 1);
  ASSERT_EQ(closed.Send("GET / HTTP/1.1\r\n\r\n", 20), 1);
  EXPECT_EQ(closed.ReceiveFor(20, 500), -1) << "a close with no answer is a failed request";
  EXPECT_EQ(closed.ReceiveFor(20, 500), -2) << "and the client is no longer connected";
}
