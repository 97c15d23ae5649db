/*
 * Carries one request and its reply over a socket: Open probes the host on a separate connection,
 * then makes and connects the real one, Send writes the text, and Receive or ReceiveFor fills
 * buffer_. Both receive calls clear the earlier reply first and drop connected_ when they finish,
 * so each connection yields one reply. The text behind GetReply outlives Close. The socket is
 * blocking while it connects and non-blocking afterwards, so the waits come from select and Sleep.
 */
#include "net/HttpClientSocket.h"

#include <cstring>

#include "net/HostText.h"
#include "net/SocketSteps.h"

namespace {
constexpr DWORD kPollMs = 100;
constexpr DWORD kCloseWaitMs = 100;
constexpr DWORD kSendRetryMs = 100;
}  // namespace

CHttpClientSocket::CHttpClientSocket(const char* host, unsigned short port)
    : CHttpClientSocket(host, port, kBufferBytes, false) {}

CHttpClientSocket::CHttpClientSocket(const char* host, unsigned short port, size_t bufferBytes, bool abortiveClose)
    : port_(port), abortiveClose_(abortiveClose), buffer_(bufferBytes + 1, '\0') {
  if (host) wvnet::CopyBounded(host, strnlen(host, sizeof host_), host_, sizeof host_);
}

CHttpClientSocket::~CHttpClientSocket() { Close(); }

short CHttpClientSocket::Open(uint16_t first, uint16_t last) {
  if (host_[0] == '\0' || port_ == 0) return -1;
  if (wvnet::IsHostReachable(host_, port_) != 1) return 0;
  if (Create(first, last) != 1) return -4;
  return Connect();
}

int CHttpClientSocket::Create(uint16_t first, uint16_t last) {
  // A socket left from an earlier Open is kept, which is why Connect also accepts WSAEISCONN as
  // success.
  if (socket_ != INVALID_SOCKET) return 1;
  socket_ = wvnet::MakeReceiveSocketWithin(first, last);
  return socket_ == INVALID_SOCKET ? -4 : 1;
}

short CHttpClientSocket::Connect() {
  sockaddr_in peer;
  if (!wvnet::ToSocketAddress(host_, port_, &peer)) return -1;
  if (connect(socket_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0 &&
      WSAGetLastError() != WSAEISCONN)
    return -2;
  // Switched only after the connect, which would otherwise return WSAEWOULDBLOCK and be taken for
  // a failure. ReadAvailable relies on recv returning at once from here on.
  if (!wvnet::SetBlocking(socket_, false)) {
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
    return -3;
  }
  connected_ = true;
  return 1;
}

short CHttpClientSocket::Send(const char* text, int attempts) {
  const size_t length = text ? std::strlen(text) : 0;
  if (length > Capacity()) return -1;
  if (attempts <= 0) return 1;
  if (socket_ == INVALID_SOCKET) return -2;
  size_t done = 0;
  // Counts send calls, not failures. If 200 of 300 bytes go out in the first call, the second
  // starts at byte 200 and uses up another attempt.
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const int sent = send(socket_, text + done, static_cast<int>(length - done), 0);
    if (sent > 0) done += static_cast<size_t>(sent);
    if (done == length) return 1;
    // Other errors, a full send buffer (WSAEWOULDBLOCK) among them, fall through to the pause and
    // another attempt.
    if (sent < 0) {
      const int error = WSAGetLastError();
      if (error == WSAENETDOWN) return -2;
      if (error == WSAETIMEDOUT) return -5;
    }
    Sleep(kSendRetryMs);
  }
  return -2;
}

void CHttpClientSocket::ClearReply() {
  std::fill(buffer_.begin(), buffer_.end(), '\0');
  received_ = 0;
}

int CHttpClientSocket::ReadAvailable() {
  const size_t room = Capacity() - received_;
  // A full buffer gives the same 0 as a closed peer, so callers check for room before they read a
  // meaning into the result.
  if (room == 0) return 0;
  const int count = recv(socket_, buffer_.data() + received_, static_cast<int>(room), 0);
  if (count > 0) {
    received_ += static_cast<size_t>(count);
    buffer_[received_] = '\0';
  }
  return count;
}

bool CHttpClientSocket::WaitReadable(unsigned long milliseconds) const {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket_, &readable);
  timeval wait{static_cast<long>(milliseconds / 1000), static_cast<long>((milliseconds % 1000) * 1000)};
  // Winsock ignores the first argument. A time-out and a select error both come back as false.
  return select(0, &readable, nullptr, nullptr, &wait) > 0;
}

short CHttpClientSocket::Receive(int polls) {
  if (!connected_ || socket_ == INVALID_SOCKET) return -2;
  ClearReply();
  // Each pass reads before it waits, so 0 polls still reads once, and 5 polls allow six reads with
  // five waits between them.
  for (int poll = 0;; ++poll) {
    const int count = ReadAvailable();
    if (count > 0) {
      // A reply often comes in several pieces: take what follows closely, up to the buffer.
      while (received_ < Capacity() && WaitReadable(kPollMs) && ReadAvailable() > 0) {
      }
      connected_ = false;
      return 1;
    }
    // The error code is fetched only after a failed recv; a count of 0 sets none, and an old code
    // could mislead the test below.
    const int error = count == 0 ? 0 : WSAGetLastError();
    if (count == 0 || error == WSAENETDOWN || error == WSAETIMEDOUT) {
      connected_ = false;
      return -1;
    }
    if (poll >= polls) {
      connected_ = false;
      return -2;
    }
    WaitReadable(kPollMs);
  }
}

void CHttpClientSocket::Close() {
  connected_ = false;
  if (socket_ == INVALID_SOCKET) return;
  Sleep(kCloseWaitMs);
  // The reset discards data not yet sent, while the orderly branch lets queued data go out before
  // the connection ends.
  if (abortiveClose_) {
    wvnet::CloseAbortive(socket_);
  } else {
    shutdown(socket_, SD_SEND);
    closesocket(socket_);
  }
  socket_ = INVALID_SOCKET;
  Sleep(kCloseWaitMs);
}

// kBufferBytes here is this class's own 4096, which hides the base's 1024; true selects the reset
// in Close.
CHttpQuerySocket::CHttpQuerySocket(const char* host, unsigned short port)
    : CHttpClientSocket(host, port, kBufferBytes, true) {}

short CHttpQuerySocket::ReceiveFor(int seconds, unsigned long quietMs) {
  if (!connected_ || socket_ == INVALID_SOCKET) return -2;
  ClearReply();
  // Zero or negative seconds put the deadline at now, so the loop ends before its first read and
  // the result is -2.
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds > 0 ? seconds : 0) * 1000;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline || received_ == Capacity()) break;
    unsigned long wait = static_cast<unsigned long>(deadline - now);
    // The quiet limit applies only once data has come. With 5 seconds and quietMs 300 the first
    // byte may take the full 5 seconds, but afterwards 300 ms of silence ends the reply.
    if (received_ > 0 && quietMs > 0 && quietMs < wait) wait = quietMs;
    if (!WaitReadable(wait)) {
      if (received_ > 0 && quietMs > 0) break;  // it stopped coming
      continue;
    }
    const int count = ReadAvailable();
    if (count > 0) continue;
    if (count == 0) {  // the peer ends its reply by closing
      if (received_ == 0) {
        connected_ = false;
        return -1;
      }
      break;
    }
    const int error = WSAGetLastError();
    // Readiness is only a hint: recv can still find nothing, and the loop then waits again under
    // the same deadline.
    if (error == WSAEWOULDBLOCK) continue;
    connected_ = false;
    if (error == WSAENETDOWN || received_ == 0) return -1;
    break;  // a reset after the reply: what came is the reply
  }
  connected_ = false;
  // Reached by a full buffer, the deadline, silence, or an ending after some data; any byte
  // received makes it a reply, even one cut short.
  return received_ > 0 ? 1 : -2;
}
