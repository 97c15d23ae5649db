/*
 * Receives UDP datagrams on a worker thread and passes each one to a handler. Open prepares the
 * bound socket on the caller's thread, so that a setup failure can be returned, and then hands it
 * to the worker, which closes it when its loop ends. Stop sets a manual-reset event that ends the
 * worker's wait; nothing resets the event, so a stop set before the wait begins is still seen.
 */
#include "MulticastReceiver.h"

#include <ws2tcpip.h>

#include <cstdio>

#include "seams/Seams.h"

namespace ferrylink {

CMulticastReceiver::CMulticastReceiver(DatagramHandler handler)
    : handler_(std::move(handler)), stopEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CMulticastReceiver::~CMulticastReceiver() {
  Stop();
  if (stopEvent_) CloseHandle(stopEvent_);
}

bool CMulticastReceiver::Open(const LiveStreamGroup& group) {
  if (open_) return true;
  SOCKET socket = MakeSocket(group);
  if (socket == INVALID_SOCKET) return false;
  // The worker owns the socket only once it runs; if the start fails, nobody else would close it.
  if (!receiveThread_.Start([this, socket] { ReceiveDatagrams(socket); })) {
    closesocket(socket);
    return false;
  }
  open_ = true;
  return true;
}

SOCKET CMulticastReceiver::MakeSocket(const LiveStreamGroup& group) {
  SOCKET udp = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_OVERLAPPED);
  if (udp == INVALID_SOCKET) {
    std::printf("setup_sock setuping failed. The error code is %d\n", WSAGetLastError());
    return INVALID_SOCKET;
  }
  // Lets several sockets on this machine bind the same UDP port, as when two clients receive the
  // same stream.
  BOOL reuse = TRUE;
  setsockopt(udp, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof reuse);

  // Tests never join a real group: with the seam on, the stream comes to 127.0.0.1 instead.
  const bool loopback = seams::RelayLiveStreamOnLoopback();
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(group.port);
  local.sin_addr.s_addr = htonl(loopback ? INADDR_LOOPBACK : INADDR_ANY);
  bool ready = bind(udp, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
  if (ready && !loopback) {
    ip_mreq membership{};
    membership.imr_multiaddr.s_addr = group.addressNet;
    membership.imr_interface.s_addr = htonl(INADDR_ANY);
    ready = setsockopt(udp, IPPROTO_IP, IP_ADD_MEMBERSHIP,
                       reinterpret_cast<const char*>(&membership), sizeof membership) == 0;
  }
  if (!ready) {
    closesocket(udp);
    return INVALID_SOCKET;
  }
  return udp;
}

void CMulticastReceiver::ReceiveDatagrams(SOCKET socket) {
  WSAEVENT arrived = WSACreateEvent();
  uint8_t datagram[kDatagramMax];
  for (;;) {
    WSAOVERLAPPED overlapped{};
    overlapped.hEvent = arrived;
    WSABUF buffer{ULONG(sizeof datagram), reinterpret_cast<char*>(datagram)};
    DWORD received = 0, flags = 0;
    int error = 0;
    // A receive that completes at once signals the event too, so immediate success and
    // WSA_IO_PENDING share the wait below.
    if (WSARecvFrom(socket, &buffer, 1, &received, &flags, nullptr, nullptr, &overlapped,
                    nullptr) == SOCKET_ERROR &&
        (error = WSAGetLastError()) != WSA_IO_PENDING) {
      if (error == WSAEMSGSIZE) continue;  // larger than a stream datagram: dropped
      std::printf("recvfrom failed. The error code is %d\n", error);
      break;
    }
    HANDLE waits[2] = {arrived, stopEvent_};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
      // The system may still write to the buffer and the overlapped structure, both on this
      // thread's stack, so the cancelled receive must finish before the function leaves. CancelIo
      // reaches it because this same thread issued it.
      CancelIo(reinterpret_cast<HANDLE>(socket));
      WSAGetOverlappedResult(socket, &overlapped, &received, TRUE, &flags);
      break;
    }
    if (!WSAGetOverlappedResult(socket, &overlapped, &received, FALSE, &flags)) {
      error = WSAGetLastError();
      if (error == WSAEMSGSIZE) continue;
      std::printf("recvfrom failed. The error code is %d\n", error);
      break;
    }
    // Runs on the receive thread, and the next round overwrites the buffer, so a handler must copy
    // what it wants to keep.
    handler_(datagram, received);
  }
  WSACloseEvent(arrived);
  closesocket(socket);
}

bool CMulticastReceiver::Stop() {
  if (stopEvent_) SetEvent(stopEvent_);
  return receiveThread_.Join();
}

}  // namespace ferrylink
