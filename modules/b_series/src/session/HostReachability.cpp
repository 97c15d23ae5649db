/*
 * Tests an endpoint with a throwaway TCP socket; host text that does not convert to an address, or
 * a socket that cannot be made, counts as not reachable.
 */
#include "HostReachability.h"

#include "SocketIo.h"

namespace bseries {

namespace {
constexpr long kReachWaitMs = 2000;
}

int IsHostReachable(const char* host, unsigned short port) {
  if (!host || !*host || port == 0) return -1;
  sockaddr_in peer;
  if (!ToSocketAddress(host, port, &peer)) return 0;
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (probe == INVALID_SOCKET) return 0;
  const bool reachable = ConnectWithin(probe, peer, kReachWaitMs);
  CloseAbortive(probe);
  return reachable ? 1 : 0;
}

}  // namespace bseries
