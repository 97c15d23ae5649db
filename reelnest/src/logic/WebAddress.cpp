/*
 * Builds the page address from parts it has parsed and printed again itself, so the caller's own
 * text does not reach the result; a part that fails to parse gives an empty string.
 */
#include "logic/WebAddress.h"

#include <winsock2.h>
#include <ws2tcpip.h>

bool ParsePort(const std::string& text, unsigned short* port) {
  // At most five digits keep the value below 100000, so the sum cannot overflow before the range
  // check.
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value < 1 || value > 65535) return false;
  if (port) *port = static_cast<unsigned short>(value);
  return true;
}

std::string WebPageUrl(const std::string& address, const std::string& port) {
  in_addr parsed{};
  if (address.empty() || inet_pton(AF_INET, address.c_str(), &parsed) != 1) return std::string();
  unsigned short number = 0;
  if (!ParsePort(port, &number)) return std::string();
  char canonical[INET_ADDRSTRLEN] = {};
  if (!inet_ntop(AF_INET, &parsed, canonical, sizeof canonical)) return std::string();
  return "http://" + std::string(canonical) + ":" + std::to_string(number) + "/";
}
