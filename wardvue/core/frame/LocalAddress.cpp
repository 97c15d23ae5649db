/*
 * Finds the station's own IPv4 address by crossing two lists: the interfaces Winsock reports and
 * the addresses the host name resolves to. GetLocalAddress gathers both, InterfaceSlots turns the
 * raw entries into dotted text, and MatchLocalAddress picks the first pair that agrees. Winsock
 * must already be started, since nothing here does it.
 */
#include "frame/LocalAddress.h"

#include <ws2tcpip.h>

namespace {

// The interface list holds at most five entries.
constexpr int kMaxInterfaces = 5;

CString Dotted(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return CString(text);
}

}  // namespace

std::vector<InterfaceSlot> InterfaceSlots(const INTERFACE_INFO* entries, int count) {
  std::vector<InterfaceSlot> slots;
  for (int i = 0; i < count && entries[i].iiFlags != 0; ++i) {
    const CString address = Dotted(entries[i].iiAddress.AddressIn);
    const CString mask = Dotted(entries[i].iiNetmask.AddressIn);
    InterfaceSlot slot;
    if (!address.IsEmpty() && address[0] != '0' && mask != "255.255.255.255") {
      slot.address = address;
      slot.mask = mask;
    }
    // A rejected entry still takes a slot, so slot i stays entry i.
    slots.push_back(slot);
  }
  return slots;
}

void MatchLocalAddress(const std::vector<InterfaceSlot>& slots, const std::vector<CString>& hostAddresses,
                       CString& address, CString& mask) {
  address.Empty();
  mask.Empty();
  // The host's order outranks the interfaces': hosts B, A against slots A, B give B.
  for (const CString& host : hostAddresses) {
    for (const InterfaceSlot& slot : slots) {
      // Without the test for empty, a rejected slot would match a host address whose conversion
      // failed.
      if (!slot.address.IsEmpty() && slot.address == host) {
        address = slot.address;
        mask = slot.mask;
        return;
      }
    }
  }
}

BOOL GetLocalAddress(CString& address, CString& mask) {
  // Cleared first, so that each early return leaves both empty.
  address.Empty();
  mask.Empty();
  const SOCKET probe = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED);
  if (probe == INVALID_SOCKET) return FALSE;
  INTERFACE_INFO entries[kMaxInterfaces] = {};
  DWORD returned = 0;
  const int asked = WSAIoctl(probe, SIO_GET_INTERFACE_LIST, nullptr, 0, entries, sizeof entries, &returned,
                             nullptr, nullptr);
  closesocket(probe);
  if (asked == SOCKET_ERROR) return FALSE;
  // Only the entries the call filled.
  const std::vector<InterfaceSlot> slots =
      InterfaceSlots(entries, static_cast<int>(returned / sizeof(INTERFACE_INFO)));

  char hostName[256] = {};
  if (gethostname(hostName, sizeof hostName) != 0) return FALSE;
  addrinfo hints = {};
  // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(hostName, nullptr, &hints, &found) != 0) return FALSE;
  std::vector<CString> hostAddresses;
  for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
    hostAddresses.push_back(Dotted(*reinterpret_cast<const sockaddr_in*>(entry->ai_addr)));
  }
  freeaddrinfo(found);
  MatchLocalAddress(slots, hostAddresses, address, mask);
  return TRUE;
}
