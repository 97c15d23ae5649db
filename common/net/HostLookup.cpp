/*
 * Asks the system for IPv4 stream addresses of a name and turns the first one that converts into
 * dotted text, which reaches out only in the last step.
 */
#include "net/HostLookup.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

#include "net/HostText.h"

namespace wvnet {

bool LookUpIPv4(const char* name, char* out, size_t outSize) {
  if (!name || !*name) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return false;
  char text[INET_ADDRSTRLEN] = {};
  bool ok = false;
  for (addrinfo* entry = found; entry && !ok; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET || !entry->ai_addr) continue;
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
    in_addr copy = address->sin_addr;
    if (inet_ntop(AF_INET, &copy, text, sizeof text)) ok = true;
  }
  // Freed whether or not an entry converted; text is a separate copy, so it outlives the list.
  freeaddrinfo(found);
  return ok && CopyBounded(text, std::strlen(text), out, outSize);
}

}  // namespace wvnet
