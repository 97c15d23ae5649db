// A program that frees a relay client while a send to a local connection that never reads is
// still outstanding, then ends. Usage: ferrylink_pending_exit <relay port> <event name>; the
// event is set once the relay has sent everything. Exit code 0 when the free took less than 5 s.
#include <windows.h>

#include <cstdlib>

#include "Ferrylink.h"
#include "support/LoopbackClient.h"
#include "support/RelaySeams.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  TurnOnRelaySeams();
  WinsockForTests winsock;
  void* client = CreateTranslateClient("cam", "u", "p", 80, "127.0.0.1", std::atoi(argv[1]));
  if (!client) return 3;
  const int port = GetListenPort(client);
  if (port <= 0) return 4;
  LoopbackClient deaf(port);
  if (!deaf.Send("FLOOD")) return 5;
  // The test signals once the relay has sent its whole answer.
  HANDLE floodOut = OpenEventA(SYNCHRONIZE, FALSE, argv[2]);
  if (!floodOut || WaitForSingleObject(floodOut, 120000) != WAIT_OBJECT_0) return 7;
  const ULONGLONG start = GetTickCount64();
  if (FreeClientHandle(client) != 1) return 6;
  return GetTickCount64() - start < 5000 ? 0 : 8;
}
