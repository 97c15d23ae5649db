/*
 * Collects this machine's IPv4 addresses as text, from the adapter list or by looking up its own
 * name, and packs such texts into fixed slots. Failures give an empty result, not an error code.
 * HostNameAddress needs Winsock already started by the caller.
 */
#include "net/LocalAddresses.h"

#include <winsock2.h>

#include <iphlpapi.h>
#include <ws2tcpip.h>

#include <cstring>

namespace wvnet {

std::vector<std::string> AdapterAddresses(size_t most) {
  std::vector<std::string> addresses;
  ULONG size = 0;
  // The call without a buffer is expected to fail with ERROR_BUFFER_OVERFLOW and report the size
  // needed; any other answer means there is no list to read.
  if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) return addresses;
  std::vector<unsigned char> buffer(size);
  auto* adapters = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
  // The list can grow between the two calls; the second then fails and the result is empty.
  if (GetAdaptersInfo(adapters, &size) != NO_ERROR) return addresses;
  for (IP_ADAPTER_INFO* adapter = adapters; adapter && addresses.size() < most; adapter = adapter->Next)
    addresses.emplace_back(adapter->IpAddressList.IpAddress.String,
                           strnlen(adapter->IpAddressList.IpAddress.String,
                                   sizeof adapter->IpAddressList.IpAddress.String));
  return addresses;
}

std::string HostNameAddress() {
  char name[256] = {};
  // The last byte is kept out of reach and stays zero, so name is terminated even if the call
  // fills the rest.
  if (gethostname(name, sizeof name - 1) != 0) return std::string();
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return std::string();
  char text[INET_ADDRSTRLEN] = {};
  // The hints ask for AF_INET alone, which makes this cast valid. The text must be made before the
  // list is freed.
  const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  const bool ok = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
  freeaddrinfo(found);
  return ok ? std::string(text) : std::string();
}

size_t FillAddressSlots(const std::vector<std::string>& addresses, char (*slots)[16], size_t slotCount) {
  size_t filled = 0;
  for (; filled < addresses.size() && filled < slotCount; ++filled) {
    // Clearing all 16 bytes and copying at most 15 leaves a terminator in place. Slots past the
    // returned count keep their old content.
    std::memset(slots[filled], 0, 16);
    std::memcpy(slots[filled], addresses[filled].data(), addresses[filled].size() < 15 ? addresses[filled].size() : 15);
  }
  return filled;
}

}  // namespace wvnet
