/*
 * Supplies the steps from which a camera connection is built, each with a bounded wait where it
 * can hold its thread. IsHostReachable tests an address on a socket of its own, and
 * MakeReceiveSocketWithin then supplies the one for real traffic, which the caller connects and
 * must close. Functions given a socket do not take ownership of it, except CloseAbortive, which
 * ends it.
 */
#include "net/SocketSteps.h"

#include <ws2tcpip.h>

#include "net/HostText.h"

namespace wvnet {

namespace {
constexpr long kReachWaitMs = 2000;
}

bool ToSocketAddress(const char* address, unsigned short port, sockaddr_in* out) {
  // The strict text check runs before out is touched, so a refused address leaves it unchanged.
  if (!address || !IsDottedIPv4(address) || port == 0) return false;
  *out = sockaddr_in{};
  out->sin_family = AF_INET;
  out->sin_port = htons(port);
  return inet_pton(AF_INET, address, &out->sin_addr) == 1;
}

bool SetBlocking(SOCKET socket, bool blocking) {
  u_long nonBlocking = blocking ? 0 : 1;
  return ioctlsocket(socket, FIONBIO, &nonBlocking) == 0;
}

bool ConnectWithin(SOCKET socket, const sockaddr_in& peer, long milliseconds) {
  if (!SetBlocking(socket, false)) return false;
  bool connected = connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0;
  if (!connected && WSAGetLastError() == WSAEWOULDBLOCK) {
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket, &writable);
    FD_SET(socket, &failed);
    timeval wait{milliseconds / 1000, (milliseconds % 1000) * 1000};
    // select also returns above 0 when the connect failed, so the socket must be writable and
    // SO_ERROR must read 0 before it counts as connected.
    if (select(0, nullptr, &writable, &failed, &wait) > 0 && FD_ISSET(socket, &writable)) {
      int error = 0;
      int length = sizeof error;
      connected = getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) == 0 &&
                  error == 0;
    }
  }
  // The mode is restored before connected is looked at, so a failed connect leaves the socket
  // blocking too, as far as that call succeeds.
  return SetBlocking(socket, true) && connected;
}

bool SendAll(SOCKET socket, const void* data, size_t length) {
  const char* bytes = static_cast<const char*>(data);
  while (length > 0) {
    // send takes an int length, so larger data goes out in pieces. It may also accept less than
    // asked; the loop then goes on with the rest.
    const int chunk = length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(length);
    const int sent = send(socket, bytes, chunk, 0);
    if (sent <= 0) return false;
    bytes += sent;
    length -= static_cast<size_t>(sent);
  }
  return true;
}

void CloseAbortive(SOCKET socket) {
  if (socket == INVALID_SOCKET) return;
  // The option must be set before the close: on with a time of 0 turns closesocket into a reset
  // that drops unsent data.
  linger off{1, 0};
  setsockopt(socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&off), sizeof off);
  closesocket(socket);
}

SOCKET MakeReceiveSocket(int* result) {
  SOCKET made = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (made == INVALID_SOCKET) {
    *result = -1;
    return INVALID_SOCKET;
  }
  int size = kReceiveBufferBytes;
  int code = 1;
  if (setsockopt(made, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size) != 0) {
    code = -3;
  } else {
    int readBack = 0;
    int length = sizeof readBack;
    if (getsockopt(made, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&readBack), &length) != 0)
      code = -2;
    else if (readBack != kReceiveBufferBytes)
      code = -4;
  }
  const DWORD sendWait = kSendWaitMs;
  // Tried only while code is still 1, so an earlier buffer error keeps its own code; a failure
  // here shares -3 with the buffer step.
  if (code == 1 &&
      setsockopt(made, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&sendWait), sizeof sendWait) != 0)
    code = -3;
  // The single exit for failures after creation, so the handle is closed whichever step failed.
  if (code != 1) {
    closesocket(made);
    made = INVALID_SOCKET;
  }
  *result = code;
  return made;
}

SOCKET MakeReceiveSocketWithin(uint16_t first, uint16_t last) {
  int attempts = 0;
  // The counter is wider than the bounds: at last = 65535 a 16-bit one would wrap to 0 and never
  // pass it. 5..6 allows two attempts, 1..100 is capped at three, and first above last allows
  // none.
  for (uint32_t number = first; number <= last && attempts < kMaxSocketAttempts; ++number, ++attempts) {
    int result = 0;
    SOCKET made = MakeReceiveSocket(&result);
    if (made != INVALID_SOCKET) return made;
    if (result == -4) break;
    // The pause follows the last failed attempt as well, so three failures hold the caller for
    // about 1.5 seconds.
    Sleep(500);
  }
  return INVALID_SOCKET;
}

int IsHostReachable(const char* host, unsigned short port) {
  if (!host || !*host || port == 0) return -1;
  sockaddr_in peer;
  // Text that is not a dotted address counts as unreachable (0), not as the -1 kept for empty
  // input.
  if (!ToSocketAddress(host, port, &peer)) return 0;
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (probe == INVALID_SOCKET) return 0;
  const bool reachable = ConnectWithin(probe, peer, kReachWaitMs);
  // The probe is closed on both outcomes, and its handle is never passed on; the real connection
  // needs a new socket.
  CloseAbortive(probe);
  return reachable ? 1 : 0;
}

}  // namespace wvnet
