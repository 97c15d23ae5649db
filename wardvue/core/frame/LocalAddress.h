#pragma once
// The station's local address for the status bar: the interface whose address the host name
// resolves to, with its mask.
#include <winsock2.h>
#include <ws2ipdef.h>
#include <windows.h>

#include <vector>

#include "mfc/core/CString.h"

struct InterfaceSlot {
  CString address;  // dotted; empty when the entry is not usable
  CString mask;
};

// One slot per entry up to the first without flags; an entry whose address begins with '0' or
// whose mask is "255.255.255.255" leaves its slot empty.
std::vector<InterfaceSlot> InterfaceSlots(const INTERFACE_INFO* entries, int count);

// The first host address (in the order given) that a slot holds gives address and mask; both
// stay empty when none matches.
void MatchLocalAddress(const std::vector<InterfaceSlot>& slots, const std::vector<CString>& hostAddresses,
                       CString& address, CString& mask);

// FALSE when the interface list or the host name's addresses cannot be read; TRUE otherwise,
// with both empty when nothing matches.
BOOL GetLocalAddress(CString& address, CString& mask);
