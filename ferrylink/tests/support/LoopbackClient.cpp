#include "LoopbackClient.h"

#include <chrono>

namespace {

// Also true when the peer has closed, since recv would then return at once. A timeout of 0 only
// polls; 20500 ms becomes 20 s and 500000 microseconds.
bool ReadableWithin(SOCKET socket, int timeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket, &readable);
  timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  return select(0, &readable, nullptr, nullptr, &limit) == 1;
}

int RemainingMs(std::chrono::steady_clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      end - std::chrono::steady_clock::now());
  return left.count() > 0 ? int(left.count()) : 0;
}

}  // namespace

LoopbackClient::LoopbackClient(int port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(u_short(port));
  target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (s != INVALID_SOCKET &&
      connect(s, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) {
    socket_ = s;
  } else if (s != INVALID_SOCKET) {
    closesocket(s);
  }
}

LoopbackClient::~LoopbackClient() {
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
}

bool LoopbackClient::Send(const std::string& bytes) {
  size_t sent = 0;
  while (socket_ != INVALID_SOCKET && sent < bytes.size()) {
    const int n = send(socket_, bytes.data() + sent, int(bytes.size() - sent), 0);
    if (n <= 0) return false;
    sent += size_t(n);
  }
  return sent == bytes.size();
}

std::string LoopbackClient::Receive(size_t count, int timeoutMs) {
  std::string bytes;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[16384];
  while (socket_ != INVALID_SOCKET && !peerClosed_ && bytes.size() < count) {
    if (!ReadableWithin(socket_, RemainingMs(end))) break;
    // Asks for no more than is still missing, so bytes beyond count stay queued in the socket for
    // the next call.
    const size_t want = count - bytes.size() < sizeof buffer ? count - bytes.size() : sizeof buffer;
    const int n = recv(socket_, buffer, int(want), 0);
    if (n <= 0) {
      peerClosed_ = true;
      break;
    }
    bytes.append(buffer, size_t(n));
  }
  return bytes;
}

// Appends to bytes without clearing it; what came before a time-out stays there. An orderly close
// and a reset both count as closed.
bool LoopbackClient::ReceiveUntilClosed(std::string& bytes, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[4096];
  while (socket_ != INVALID_SOCKET && !peerClosed_) {
    if (!ReadableWithin(socket_, RemainingMs(end))) return false;
    const int n = recv(socket_, buffer, int(sizeof buffer), 0);
    if (n <= 0) peerClosed_ = true;
    else bytes.append(buffer, size_t(n));
  }
  return peerClosed_;
}

bool LoopbackClient::WaitForClose(int timeoutMs) {
  std::string ignored;
  return ReceiveUntilClosed(ignored, timeoutMs);
}
