// A link's connection socket shared by its reader, senders and whoever closes it.
#include <gtest/gtest.h>
#include <winsock2.h>

#include "LinkSocket.h"
#include "WinsockSession.h"

using bseries::LinkSocket;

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
