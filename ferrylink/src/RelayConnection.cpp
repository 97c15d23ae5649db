#include "RelayConnection.h"

#include <ws2tcpip.h>

#include <cstdio>

namespace ferrylink {

namespace {
constexpr DWORD kReceiveRoundMs = 5000;
}

CRelayConnection::CRelayConnection(DispatchCallBack dispatch, void (*lost)(void* user),
                                   void* user)
    : dispatch_(dispatch), lost_(lost), user_(user),
      stopEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CRelayConnection::~CRelayConnection() {
  Close();
  if (stopEvent_) CloseHandle(stopEvent_);
}

bool CRelayConnection::Connect(const char* address, int port, DWORD timeoutMs) {
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(uint16_t(port));
  if (!address || port < 1 || port > 65535 ||
      inet_pton(AF_INET, address, &server.sin_addr) != 1) {
    return false;
  }
  SOCKET link = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (link == INVALID_SOCKET) {
    std::printf("create socket is failed, errno=%ld\n", long(WSAGetLastError()));
    return false;
  }
  BOOL reuse = TRUE;
  setsockopt(link, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof reuse);
  u_long nonBlocking = 1;
  ioctlsocket(link, FIONBIO, &nonBlocking);

  bool connected = false;
  if (connect(link, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0) {
    connected = true;
  } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(link, &writable);
    FD_SET(link, &failed);
    timeval limit{LONG(timeoutMs / 1000), LONG(timeoutMs % 1000 * 1000)};
    if (select(0, nullptr, &writable, &failed, &limit) == 1 && FD_ISSET(link, &writable)) {
      int error = 0;
      int size = sizeof error;
      connected = getsockopt(link, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                             &size) == 0 && error == 0;
    }
  }
  if (!connected) {
    closesocket(link);
    return false;
  }
  u_long blocking = 0;
  ioctlsocket(link, FIONBIO, &blocking);
  std::lock_guard<std::mutex> hold(sendLock_);
  socket_ = link;
  return true;
}

bool CRelayConnection::Send(const RelayRecord& record) {
  {
    std::lock_guard<std::mutex> hold(sendLock_);
    if (socket_ == INVALID_SOCKET || broken_) return false;
    size_t sent = 0;
    while (sent < kRecordSize) {
      const int n = send(socket_, reinterpret_cast<const char*>(record.bytes) + sent,
                         int(kRecordSize - sent), 0);
      if (n <= 0) break;
      sent += size_t(n);
    }
    if (sent == kRecordSize) {
      if (!receiveThread_.Started() && !stopping_) {
        receiveThread_.Start([this] { ReceiveRecords(); });
      }
      return true;
    }
  }
  MarkLost();
  return false;
}

void CRelayConnection::ReceiveRecords() {
  WSAEVENT arrived = WSACreateEvent();
  RelayRecord record;
  size_t gathered = 0;
  bool lost = false;
  while (!lost) {
    WSAOVERLAPPED overlapped{};
    overlapped.hEvent = arrived;
    WSABUF buffer{ULONG(kRecordSize - gathered), reinterpret_cast<char*>(record.bytes) + gathered};
    DWORD received = 0, flags = 0;
    if (WSARecv(socket_, &buffer, 1, &received, &flags, &overlapped, nullptr) == SOCKET_ERROR &&
        WSAGetLastError() != WSA_IO_PENDING) {
      lost = true;
      break;
    }
    HANDLE waits[2] = {arrived, stopEvent_};
    DWORD woke;
    while ((woke = WaitForMultipleObjects(2, waits, FALSE, kReceiveRoundMs)) == WAIT_TIMEOUT) {
    }
    if (woke != WAIT_OBJECT_0) {  // the owner closes the link
      CancelIo(reinterpret_cast<HANDLE>(socket_));
      WSAGetOverlappedResult(socket_, &overlapped, &received, TRUE, &flags);
      break;
    }
    if (!WSAGetOverlappedResult(socket_, &overlapped, &received, FALSE, &flags) || received == 0) {
      lost = true;
      break;
    }
    gathered += received;
    if (gathered == kRecordSize) {
      dispatch_(record.bytes, int(kRecordSize), kFromServer, user_);
      gathered = 0;
    }
  }
  WSACloseEvent(arrived);
  if (lost) MarkLost();
}

void CRelayConnection::MarkLost() {
  if (broken_.exchange(true) || stopping_) return;
  if (lost_) lost_(user_);
}

void CRelayConnection::Close() {
  stopping_ = true;
  if (stopEvent_) SetEvent(stopEvent_);
  // Wakes a sender blocked on a stalled server; once the lock is free no send can start the
  // receive thread any more, so joining it below cannot race with a start.
  if (socket_ != INVALID_SOCKET) shutdown(socket_, SD_BOTH);
  { std::lock_guard<std::mutex> drain(sendLock_); }
  receiveThread_.Join();
  std::lock_guard<std::mutex> hold(sendLock_);
  if (socket_ != INVALID_SOCKET) {
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
  }
}

}  // namespace ferrylink
