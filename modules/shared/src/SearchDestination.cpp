/*
 * Fills in the socket address for a search, asking the seam first and falling back to broadcast
 * when the seam is off.
 */
#include "SearchDestination.h"

#include <cstring>

#include "seams/Seams.h"

namespace camshared {

bool ResolveSearchDestination(sockaddr_in* destination, unsigned short broadcastPort) {
  std::memset(destination, 0, sizeof *destination);
  destination->sin_family = AF_INET;
  uint32_t address = 0;
  uint16_t port = 0;
  switch (seams::SearchDestinationAddress(&address, &port)) {
    case seams::SearchSeam::kLoopback:
      // The seam's address and port are in host byte order, while sockaddr_in holds network order.
      destination->sin_addr.s_addr = htonl(address);
      destination->sin_port = htons(port);
      return true;
    case seams::SearchSeam::kInvalid:
      return false;
    case seams::SearchSeam::kOff:
      break;
  }
  destination->sin_addr.s_addr = htonl(INADDR_BROADCAST);
  destination->sin_port = htons(broadcastPort);
  return true;
}

}  // namespace camshared
