#pragma once
#include <winsock2.h>

// Where a LAN search sends: 255.255.255.255 at the series' search port, or the loopback address
// that the search-destination seam names.
namespace camshared {

// False when the seam is set to anything but a loopback address with a port: then nothing is
// sent at all, rather than a broadcast the test did not ask for.
bool ResolveSearchDestination(sockaddr_in* destination, unsigned short broadcastPort);

}  // namespace camshared

// The B-series module names the shared parts as its own.
namespace bseries {
using namespace camshared;
}  // namespace bseries
