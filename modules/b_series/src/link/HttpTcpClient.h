#pragma once
#include <cstdint>
#include <string>

#include "net/HttpClientSocket.h"

namespace bseries {

// One CGI request's connection: made on the caller's stack, connected, one text sent, the
// reply gathered until the camera closes, closed again when the object goes. It is the request
// client of common/net (4,096-byte buffers, a reset at close) under the names the sessions use.
class CHttpTcpClient {
 public:
  static constexpr size_t kReplyBufferBytes = CHttpQuerySocket::kBufferBytes;

  CHttpTcpClient(const char* host, unsigned short port) : socket_(host, port) {}

  // 1 connected; 0 host not reachable; -4 no socket; -1 empty host or port 0; -2 connect
  // failed; -3 could not switch to non-blocking. first..last is the socket retry budget.
  int Connect(uint16_t first, uint16_t last) { return socket_.Open(first, last); }
  // 1 sent; -1 longer than the reply buffer; -2 network down or every attempt failed; -5 timed out.
  int Send(const std::string& text, int attempts) { return socket_.Send(text.c_str(), attempts); }
  // 1 reply gathered (until the camera closed, or the time ran out after some data); -1 the
  // camera closed with nothing, or the network is down; -2 the time ran out with nothing
  // received, or not connected.
  int RecvAll(int seconds) { return socket_.ReceiveFor(seconds, 0); }
  // At most 4,096 bytes.
  std::string GetReply() const { return std::string(socket_.GetReply(), socket_.ReplyLength()); }
  void Close() { socket_.Close(); }

 private:
  CHttpQuerySocket socket_;
};

}  // namespace bseries
