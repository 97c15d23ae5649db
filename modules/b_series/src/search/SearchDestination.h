#pragma once
#include <winsock2.h>

#include "SeriesTraits.h"

// Where the LAN search sends: 255.255.255.255 at the series' search port (10000 for the B
// cameras, 8600 for the L cameras), or the loopback address that the search-destination seam
// names.
namespace bseries {

// False when the seam is set to anything but a loopback address with a port: then nothing is
// sent at all, rather than a broadcast the test did not ask for.
bool ResolveSearchDestination(sockaddr_in* destination);

}  // namespace bseries
