/*
 * Sends one text request over TCP and gathers the reply, in the order Connect, Send, RecvAll,
 * Close. Connect makes the socket and sets connected_, which RecvAll needs in order to read and
 * clears when the connection fails or nothing arrives. The socket stays until Close, which the
 * destructor also calls.
 */
#include "HttpTcpClient.h"

#include "HostReachability.h"
#include "SocketIo.h"

namespace bseries {

CHttpTcpClient::CHttpTcpClient(const char* host, unsigned short port) : host_(host ? host : ""), port_(port) {}

CHttpTcpClient::~CHttpTcpClient() { Close(); }

int CHttpTcpClient::Connect(uint16_t first, uint16_t last) {
  if (host_.empty() || port_ == 0) return -1;
  if (IsHostReachable(host_.c_str(), port_) != 1) return 0;
  sockaddr_in peer;
  if (!ToSocketAddress(host_.c_str(), port_, &peer)) return 0;
  // A socket left by an earlier failed connect is used again; one already connected passes through
  // WSAEISCONN below.
  if (socket_ == INVALID_SOCKET) {
    socket_ = MakeReceiveSocketWithin(first, last);
    if (socket_ == INVALID_SOCKET) return -4;
  }
  if (connect(socket_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0 &&
      WSAGetLastError() != WSAEISCONN)
    return -2;
  // Switched only after connect, which on a new socket therefore waits for its result.
  if (!SetBlocking(socket_, false)) {
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
    return -3;
  }
  connected_ = true;
  return 1;
}

int CHttpTcpClient::Send(const std::string& text, int attempts) {
  if (text.size() > kReplyBufferBytes) return -1;
  if (socket_ == INVALID_SOCKET) return -2;
  size_t done = 0;
  // A partial send uses up an attempt too, and each unfinished one costs 100 ms: 5 attempts pause
  // about half a second in all.
  for (int attempt = 0; attempt < attempts; ++attempt) {
    // A partial send goes on with the rest: sending the whole text again would repeat bytes.
    const int sent = send(socket_, text.data() + done, static_cast<int>(text.size() - done), 0);
    if (sent > 0) done += static_cast<size_t>(sent);
    if (done == text.size()) return 1;
    if (sent < 0) {
      const int error = WSAGetLastError();
      if (error == WSAENETDOWN) return -2;
      if (error == WSAETIMEDOUT) return -5;
    }
    Sleep(100);
  }
  return -2;
}

int CHttpTcpClient::RecvAll(int seconds) {
  received_ = 0;
  reply_[0] = '\0';
  const ULONGLONG start = GetTickCount64();
  // Zero or negative seconds give a limit of 0, so the first pass returns -2 without reading.
  const ULONGLONG limit = static_cast<ULONGLONG>(seconds > 0 ? seconds : 0) * 1000;
  while (connected_) {
    const ULONGLONG elapsed = GetTickCount64() - start;
    if (elapsed >= limit) {
      if (received_ > 0) return 1;
      connected_ = false;
      return -2;
    }
    const ULONGLONG remaining = limit - elapsed;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket_, &readable);
    // The wait is what is left of the whole limit, not a fresh one per read: 2500 ms become 2 s
    // and 500000 microseconds.
    timeval wait{static_cast<long>(remaining / 1000), static_cast<long>((remaining % 1000) * 1000)};
    // A timeout or a select error goes back to the time check, which ends the loop.
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;

    // One byte stays free for the terminating zero.
    const size_t room = sizeof reply_ - 1 - received_;
    if (room == 0) return 1;  // the rest of a longer reply is cut
    const int count = recv(socket_, reply_ + received_, static_cast<int>(room), 0);
    if (count > 0) {
      received_ += static_cast<size_t>(count);
      reply_[received_] = '\0';
      continue;
    }
    if (count == 0) {  // the camera ends its reply by closing
      if (received_ > 0) return 1;
      connected_ = false;
      return -1;
    }
    const int error = WSAGetLastError();
    if (error == WSAENETDOWN || error == WSAETIMEDOUT || error == WSAECONNRESET || error == WSAECONNABORTED) {
      connected_ = false;
      // A reset or timeout after some data still counts as a reply; a network that is down does
      // not.
      return received_ > 0 && error != WSAENETDOWN ? 1 : -1;
    }
  }
  return -2;
}

void CHttpTcpClient::Close() {
  connected_ = false;
  if (socket_ == INVALID_SOCKET) return;
  Sleep(100);
  // Linger on with time 0 makes closesocket reset the connection and discard unsent data.
  linger off{1, 0};
  setsockopt(socket_, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&off), sizeof off);
  shutdown(socket_, SD_SEND);
  closesocket(socket_);
  socket_ = INVALID_SOCKET;
  Sleep(100);
}

}  // namespace bseries
