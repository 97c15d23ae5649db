#pragma once
#include <winsock2.h>

// Where the LAN search sends: 255.255.255.255 port 10000, or the loopback address that the
// search-destination seam names.
namespace bseries {

constexpr unsigned short kSearchPort = 10000;

// False when the seam is set to anything but a loopback address with a port: then nothing is
// sent at all, rather than a broadcast the test did not ask for.
bool ResolveSearchDestination(sockaddr_in* destination);

}  // namespace bseries
