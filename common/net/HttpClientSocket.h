#pragma once
#include <winsock2.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// A small blocking TCP client for one HTTP request to a camera: it probes the address, makes a
// socket, connects, sends one request text, takes the reply and closes. One object per request,
// used by one thread; the host is a dotted IPv4 text (no name lookup is done here).
class CHttpClientSocket {
 public:
  static constexpr size_t kBufferBytes = 1024;

  CHttpClientSocket(const char* host, unsigned short port);
  virtual ~CHttpClientSocket();
  CHttpClientSocket(const CHttpClientSocket&) = delete;
  CHttpClientSocket& operator=(const CHttpClientSocket&) = delete;

  // Probe, socket, connect. 1 connected; 0 the host did not answer the probe (nothing else was
  // done); -1 empty host or port 0; -2 the connect failed; -3 the socket could not be switched to
  // non-blocking; -4 no socket could be made. first..last is a retry budget for making the
  // socket (a few attempts at most); no local port is bound.
  short Open(uint16_t first, uint16_t last);
  // 1 sent (also with 0 attempts, when nothing is sent); -1 longer than the buffer; -2 network
  // down, not open, or every attempt failed; -5 timed out. A partial send goes on from where it
  // stopped, so no byte goes out twice.
  short Send(const char* text, int attempts);
  // Up to polls waits of 100 ms for the reply; what follows within one more wait joins it, up to
  // the buffer. 1 a reply arrived; -1 the peer closed, the network is down or the call timed
  // out; -2 not connected (a reply was already taken) or nothing arrived.
  short Receive(int polls);
  // The reply up to its first zero byte; always terminated.
  const char* GetReply() const { return buffer_.data(); }
  size_t ReplyLength() const { return received_; }
  void Close();

 protected:
  CHttpClientSocket(const char* host, unsigned short port, size_t bufferBytes, bool abortiveClose);
  size_t Capacity() const { return buffer_.size() - 1; }
  // Appends what the socket holds now, up to the buffer; the recv result (0 peer closed, -1 error
  // with WSAGetLastError set) or the count appended.
  int ReadAvailable();
  // Waits up to milliseconds for the socket to become readable.
  bool WaitReadable(unsigned long milliseconds) const;
  void ClearReply();

  SOCKET socket_ = INVALID_SOCKET;
  bool connected_ = false;
  size_t received_ = 0;

 private:
  int Create(uint16_t first, uint16_t last);
  short Connect();

  char host_[16] = {};
  unsigned short port_;
  bool abortiveClose_;
  std::vector<char> buffer_;  // one byte more than the reply may hold, for the terminator
};

// The H-series module's diagnostic query client: the same steps with 4,096-byte buffers, a
// reset instead of an orderly close, and a receive bounded by time.
class CHttpQuerySocket : public CHttpClientSocket {
 public:
  static constexpr size_t kBufferBytes = 4096;

  CHttpQuerySocket(const char* host, unsigned short port);

  // Gathers the reply for at most seconds. 1 data arrived and then the peer closed, or nothing
  // more came within quietMs (0: only the close or the time ends it); -1 the network is down,
  // or the connection failed or was closed with nothing received; -2 nothing arrived in the
  // time, or not connected.
  short ReceiveFor(int seconds, unsigned long quietMs);
};
