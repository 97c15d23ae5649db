/*
 * Carries fixed-size records both ways over one TCP socket. Connect opens the socket, the first
 * successful Send starts the receive thread, and that thread gathers partial reads into whole
 * records for the dispatch callback. Senders share one lock and one reused send buffer. A failed
 * transfer in either direction ends in MarkLost, while Close wakes both directions through the
 * stop event and joins the receive thread before it closes the socket.
 */
#include "RelayConnection.h"

#include <ws2tcpip.h>

#include <cstdio>

namespace ferrylink {

namespace {
constexpr DWORD kReceiveRoundMs = 5000;
// A cancelled send completes at once; this only bounds a system that does not say so.
constexpr DWORD kCancelWaitMs = 2000;
}

CRelayConnection::PendingSend::PendingSend() : overlapped{}, done(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CRelayConnection::PendingSend::~PendingSend() {
  if (done) CloseHandle(done);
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
  // A blocking connect could not be held to timeoutMs, so the socket is non-blocking until select
  // has given its answer.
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
    // Split into seconds and microseconds: 2500 ms becomes 2 s and 500000 us.
    timeval limit{LONG(timeoutMs / 1000), LONG(timeoutMs % 1000 * 1000)};
    // Windows reports a refused connect in the failed set and a timeout as 0, so only a writable
    // socket without a pending error counts as connected.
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
    if (socket_ == INVALID_SOCKET || broken_ || stopping_) return false;
    if (SendWhole(record)) {
      // Checked under the send lock, so two senders cannot both start the thread.
      if (!receiveThread_.Started() && !stopping_) {
        receiveThread_.Start([this] { ReceiveRecords(); });
      }
      return true;
    }
  }
  // The lock is free by now because the lost callback runs inside this call; a callback that used
  // Send would otherwise wait for a lock its own thread holds.
  MarkLost();
  return false;
}

bool CRelayConnection::SendWhole(const RelayRecord& record) {
  if (!send_) send_.reset(new PendingSend);
  PendingSend& pending = *send_;
  if (!pending.done) return false;
  // The send works on a heap copy, so the caller's record may go away even if a cancelled send
  // stays outstanding.
  pending.record = record;
  size_t sent = 0;
  // A send may take only part of the record: after 600 bytes the next one starts at offset 600
  // with 412 left.
  while (sent < kRecordSize) {
    pending.overlapped = WSAOVERLAPPED{};
    pending.overlapped.hEvent = pending.done;
    ResetEvent(pending.done);
    WSABUF buffer{ULONG(kRecordSize - sent), reinterpret_cast<char*>(pending.record.bytes) + sent};
    DWORD count = 0, flags = 0;
    if (WSASend(socket_, &buffer, 1, &count, 0, &pending.overlapped, nullptr) == SOCKET_ERROR &&
        WSAGetLastError() != WSA_IO_PENDING) {
      return false;
    }
    HANDLE waits[2] = {pending.done, stopEvent_};
    if (WaitForMultipleObjects(2, waits, FALSE, kSendLimitMs) != WAIT_OBJECT_0) {
      // A server that does not read, or the owner closing the link: the send is cancelled.
      CancelIoEx(reinterpret_cast<HANDLE>(socket_), &pending.overlapped);
      if (WaitForSingleObject(pending.done, kCancelWaitMs) != WAIT_OBJECT_0) {
        // Still the system's: the record and its event stay where it writes, for good.
        send_.release();
      }
      return false;
    }
    if (!WSAGetOverlappedResult(socket_, &pending.overlapped, &count, FALSE, &flags) || count == 0) {
      return false;
    }
    sent += count;
  }
  return true;
}

void CRelayConnection::ReceiveRecords() {
  WSAEVENT arrived = WSACreateEvent();
  RelayRecord record;
  size_t gathered = 0;
  bool lost = false;
  while (!lost) {
    WSAOVERLAPPED overlapped{};
    overlapped.hEvent = arrived;
    // Asks only for what the current record lacks, so a read never runs into the next one: with
    // 500 bytes gathered it requests 512.
    WSABUF buffer{ULONG(kRecordSize - gathered), reinterpret_cast<char*>(record.bytes) + gathered};
    DWORD received = 0, flags = 0;
    if (WSARecv(socket_, &buffer, 1, &received, &flags, &overlapped, nullptr) == SOCKET_ERROR &&
        WSAGetLastError() != WSA_IO_PENDING) {
      lost = true;
      break;
    }
    HANDLE waits[2] = {arrived, stopEvent_};
    DWORD woke;
    // A round that times out just starts another, so a silent server does not count as lost.
    while ((woke = WaitForMultipleObjects(2, waits, FALSE, kReceiveRoundMs)) == WAIT_TIMEOUT) {
    }
    if (woke != WAIT_OBJECT_0) {  // the owner closes the link
      CancelIo(reinterpret_cast<HANDLE>(socket_));
      WSAGetOverlappedResult(socket_, &overlapped, &received, TRUE, &flags);
      break;
    }
    // Zero bytes mean the server closed its side; a partly gathered record is dropped.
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
  // The exchange lets one caller through when a sender and the receive thread find the same break,
  // and a link its owner is closing is not reported.
  if (broken_.exchange(true) || stopping_) return;
  if (lost_) lost_(user_);
}

bool CRelayConnection::Close() {
  // Set before anything is woken, so the failures that closing causes are not reported as a lost
  // link.
  stopping_ = true;
  if (stopEvent_) SetEvent(stopEvent_);
  // The stop event ends a send waiting on a stalled server (a shutdown does not: Wine leaves a
  // blocked send where it is); once the lock is free no send can start the receive thread any
  // more, so joining it below cannot race with a start.
  if (socket_ != INVALID_SOCKET) shutdown(socket_, SD_BOTH);
  { std::lock_guard<std::mutex> drain(sendLock_); }
  // The receive thread uses socket_ without the lock, so the join comes before closesocket. The
  // lock is not held meanwhile, since a dispatch that calls Send needs it to finish.
  const bool ended = receiveThread_.Join();
  std::lock_guard<std::mutex> hold(sendLock_);
  if (socket_ != INVALID_SOCKET) {
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
  }
  return ended;
}

}  // namespace ferrylink
