#pragma once
#include <winsock2.h>

#include "WinsockSession.h"

#include <string>

// A local user of a tunnel port: a TCP connection to 127.0.0.1.
class LoopbackClient {
 public:
  explicit LoopbackClient(int port);
  ~LoopbackClient();
  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  bool Connected() const { return socket_ != INVALID_SOCKET; }
  bool Send(const std::string& bytes);
  // The default waits are generous: they end as soon as the bytes or the close arrive, and a
  // busy machine can take seconds to deliver them.
  // Reads until count bytes arrived, the peer closed or the time ran out.
  std::string Receive(size_t count, int timeoutMs = 20000);
  // Everything until the peer closes (empty string and false on time-out).
  bool ReceiveUntilClosed(std::string& bytes, int timeoutMs = 20000);
  // True once the peer has closed or reset the connection.
  bool WaitForClose(int timeoutMs = 20000);

 private:
  SOCKET socket_ = INVALID_SOCKET;
  bool peerClosed_ = false;
};

// Winsock for a test program's own sockets.
using WinsockForTests = wv::WinsockSession;
