// A link's connection socket shared by its reader, senders and whoever closes it, and the reads
// its reader makes on it.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <algorithm>
#include <string>
#include <thread>

#include "LinkSocket.h"
#include "OverlappedRead.h"
#include "WinsockSession.h"

using bseries::LinkSocket;
using bseries::OverlappedRead;

namespace {

// A connected pair on 127.0.0.1: client() is ours, server() the peer's end.
class LoopbackPair {
 public:
  LoopbackPair() {
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, 1);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    client_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    connect(client_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    server_ = accept(listener, nullptr, nullptr);
    closesocket(listener);
  }
  ~LoopbackPair() { closesocket(server_); }
  SOCKET client() const { return client_; }
  SOCKET server() const { return server_; }

 private:
  SOCKET client_ = INVALID_SOCKET;
  SOCKET server_ = INVALID_SOCKET;
};

}  // namespace

TEST(LinkSocket, AClosedConnectionKeepsItsHandleWhileAReaderHoldsIt) {
  wv::WinsockSession winsock;
  LinkSocket link;
  LoopbackPair first;
  ASSERT_NE(first.server(), INVALID_SOCKET);
  const uint32_t before = link.Generation();
  link.Replace(first.client());
  EXPECT_TRUE(link.IsOpen());
  EXPECT_NE(link.Generation(), before);

  const LinkSocket::Held reader = link.Take();
  ASSERT_TRUE(reader);
  link.Close();
  EXPECT_FALSE(link.IsOpen());
  EXPECT_FALSE(link.Take());

  // A connection made after the close, with bytes waiting, never gets the reader's handle, and
  // the reader's late read sees its own closed connection, not those bytes.
  LoopbackPair second;
  ASSERT_NE(second.server(), INVALID_SOCKET);
  EXPECT_NE(second.client(), reader->Get());
  ASSERT_EQ(send(second.server(), "other", 5, 0), 5);
  char bytes[8];
  EXPECT_LE(recv(reader->Get(), bytes, sizeof bytes, 0), 0);
  closesocket(second.client());
}

// Reads that are waited for in short slices, cut short by small buffers, or given up and
// cancelled while the bytes are on their way, lose, repeat and reorder nothing; a read given up
// with nothing come is told apart from a connection the peer closed.
TEST(OverlappedRead, NoByteIsLostOrRepeatedWhateverEndsTheReads) {
  wv::WinsockSession winsock;
  LoopbackPair pair;
  ASSERT_NE(pair.server(), INVALID_SOCKET);
  constexpr size_t kTotal = 400000;
  std::string sent(kTotal, '\0');
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (char& byte : sent) byte = static_cast<char>(next());
  std::thread sender([&] {
    uint32_t pieces = 3;
    for (size_t at = 0; at < kTotal;) {
      pieces = pieces * 1103515245u + 12345u;
      const size_t piece = 1 + (pieces >> 16) % 6000;
      const int count = send(pair.server(), sent.data() + at, static_cast<int>(std::min(piece, kTotal - at)), 0);
      if (count <= 0) return;
      at += static_cast<size_t>(count);
      if ((pieces >> 8) % 3 == 0) Sleep((pieces >> 12) % 4);
    }
    shutdown(pair.server(), SD_SEND);
  });

  OverlappedRead read;
  std::string received;
  uint8_t buffer[8192];
  int cancelledEmpty = 0;
  OverlappedRead::Outcome outcome = OverlappedRead::kData;
  for (int round = 0; outcome != OverlappedRead::kFailed && round < 1000000; ++round) {
    DWORD count = 0;
    const size_t capacity = 1 + next() % sizeof buffer;
    outcome = read.Begin(pair.client(), buffer, capacity, &count);
    if (outcome == OverlappedRead::kPending) outcome = read.Wait(nullptr, next() % 3, &count);
    if (outcome == OverlappedRead::kPending && round % 2 == 0) {
      outcome = read.Finish(&count);
      if (outcome == OverlappedRead::kPending) {
        ++cancelledEmpty;  // over, with nothing read: the next round reads again
        continue;
      }
    }
    while (outcome == OverlappedRead::kPending) outcome = read.Wait(nullptr, 1000, &count);
    if (outcome == OverlappedRead::kData) {
      EXPECT_LE(count, capacity);
      received.append(reinterpret_cast<const char*>(buffer), std::min<size_t>(count, capacity));
    }
  }
  // Reads that ended early leave the sender stuck in a send: closing this end ends it.
  closesocket(pair.client());
  sender.join();
  EXPECT_FALSE(read.Pending());
  EXPECT_GT(cancelledEmpty, 0) << "no read was given up while it waited";
  ASSERT_EQ(received.size(), sent.size());
  EXPECT_TRUE(received == sent);
}
