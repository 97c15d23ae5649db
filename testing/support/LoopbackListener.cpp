/*
 * Opens TCP listeners on the loopback address, accepts a client within a time limit and sends
 * whole strings. Winsock must already be started, and the caller closes the sockets it receives.
 */
#include "support/LoopbackListener.h"

namespace testing_support {

// Port 0 lets the system choose a free port.
SOCKET ListenOnLoopback(unsigned short* port) { return ListenOnLoopbackAt(0, port); }

SOCKET ListenOnLoopbackAt(unsigned short wanted, unsigned short* port) {
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return INVALID_SOCKET;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(wanted);
  int length = sizeof address;
  // getsockname comes after bind because only then is a chosen port known; port is written only on
  // success.
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, SOMAXCONN) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(listener);
    return INVALID_SOCKET;
  }
  *port = ntohs(address.sin_port);
  return listener;
}

SOCKET AcceptWithin(SOCKET listener, long milliseconds) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(listener, &readable);
  // 1500 ms becomes 1 second and 500,000 microseconds.
  timeval wait{milliseconds / 1000, (milliseconds % 1000) * 1000};
  if (select(0, &readable, nullptr, nullptr, &wait) <= 0) return INVALID_SOCKET;
  return accept(listener, nullptr, nullptr);
}

bool SendAllBytes(SOCKET socket, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // send may take only part of the bytes, so the loop continues from done.
    const int sent = send(socket, bytes.data() + done, static_cast<int>(bytes.size() - done), 0);
    if (sent <= 0) return false;
    done += static_cast<size_t>(sent);
  }
  return true;
}

}  // namespace testing_support
