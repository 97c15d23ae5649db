/*
 * Fills in the address that search packets are sent to: the IPv4 broadcast address on kSearchPort,
 * unless seams::SearchDestination() supplies a text, which must name a loopback address.
 */
#include "SearchDestination.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "seams/Seams.h"

namespace bseries {
namespace {

// "a.b.c.d:port" with a == 127 and a port from 1 to 65535.
bool ParseLoopbackDestination(const std::string& text, sockaddr_in* destination) {
  unsigned octets[4];
  unsigned port = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%3u.%3u.%3u.%3u:%5u%c", &octets[0], &octets[1], &octets[2], &octets[3], &port,
                  &tail) != 5)
    return false;
  if (octets[0] != 127 || octets[1] > 255 || octets[2] > 255 || octets[3] > 255 || port == 0 || port > 65535)
    return false;
  destination->sin_addr.s_addr =
      htonl((octets[0] << 24) | (octets[1] << 16) | (octets[2] << 8) | octets[3]);
  destination->sin_port = htons(static_cast<unsigned short>(port));
  return true;
}

}  // namespace

bool ResolveSearchDestination(sockaddr_in* destination) {
  std::memset(destination, 0, sizeof *destination);
  destination->sin_family = AF_INET;
  const std::string seam = seams::SearchDestination();
  // A text that does not parse makes the call fail; it does not fall back to broadcasting.
  if (!seam.empty()) return ParseLoopbackDestination(seam, destination);
  destination->sin_addr.s_addr = htonl(INADDR_BROADCAST);
  destination->sin_port = htons(kSearchPort);
  return true;
}

}  // namespace bseries
