#pragma once
#include <winsock2.h>

namespace tolvakit {

class CSockTool {
 public:
  // WSAStartup for version 2.2; 1, or 0 (logged) on failure.
  static int InitWSASocket();
};

// Shuts the socket down both ways, closes it and sets it to -1 (INVALID_SOCKET).
void CloseSocket(SOCKET& socket);

}  // namespace tolvakit
