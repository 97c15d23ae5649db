#pragma once
#include <winsock2.h>

#include <cstdint>
#include <string>

namespace bseries {

// One CGI request's connection: made on the caller's stack, connected, one text sent, the
// reply gathered until the camera closes, closed again when the object goes.
class CHttpTcpClient {
 public:
  static constexpr size_t kReplyBufferBytes = 4096;

  CHttpTcpClient(const char* host, unsigned short port);
  ~CHttpTcpClient();
  CHttpTcpClient(const CHttpTcpClient&) = delete;
  CHttpTcpClient& operator=(const CHttpTcpClient&) = delete;

  // 1 connected; 0 host not reachable; -4 no socket; -1 empty host or port 0; -2 connect
  // failed; -3 could not switch to non-blocking. first..last is the socket retry budget.
  int Connect(uint16_t first, uint16_t last);
  // 1 sent; -1 longer than the reply buffer; -2 network down or every attempt failed; -5 timed out.
  int Send(const std::string& text, int attempts);
  // 1 reply gathered; -1 nothing arrived (peer closed, network down or timed out); -2 the time
  // ran out with nothing received, or not connected.
  int RecvAll(int seconds);
  // At most 4,095 bytes, NUL-free up to its end.
  std::string GetReply() const { return std::string(reply_, received_); }
  void Close();

 private:
  std::string host_;
  unsigned short port_;
  bool connected_ = false;
  SOCKET socket_ = INVALID_SOCKET;
  char reply_[kReplyBufferBytes] = {};
  size_t received_ = 0;
};

}  // namespace bseries
