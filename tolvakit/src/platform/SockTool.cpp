/*
 * Starts Winsock and closes sockets.
 */
#include "SockTool.h"

#include "LogSink.h"

namespace tolvakit {

int CSockTool::InitWSASocket() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
    TK_LOG(kLogFailure, "Fail to CSockTool::InitWSASocket");
    return 0;
  }
  return 1;
}

void CloseSocket(SOCKET& socket) {
  if (socket != INVALID_SOCKET) {
    shutdown(socket, SD_BOTH);
    closesocket(socket);
  }
  // The caller's variable is overwritten, so a second call with it does nothing.
  socket = INVALID_SOCKET;
}

}  // namespace tolvakit
