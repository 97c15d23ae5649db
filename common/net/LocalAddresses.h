#pragma once
#include <cstddef>
#include <string>
#include <vector>

// This machine's own IPv4 addresses, as the LAN searches send from them.
namespace wvnet {

// The first IPv4 address of each network adapter the system lists, at most `most` of them (none
// when the list cannot be had; loopback is never listed).
std::vector<std::string> AdapterAddresses(size_t most);

// The first address a lookup of this machine's own name gives, or empty.
std::string HostNameAddress();

// Each address into a 16-byte slot (cut to 15 characters, always terminated), at most slotCount;
// the slots filled.
size_t FillAddressSlots(const std::vector<std::string>& addresses, char (*slots)[16], size_t slotCount);

}  // namespace wvnet
