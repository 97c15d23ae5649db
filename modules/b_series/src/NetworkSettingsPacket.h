#pragma once
#include <cstddef>
#include <cstdint>

#include "DeviceConfig.h"

// The 87-byte "MO_I" packet (op 2) that gives a camera found by LAN search new network
// settings. It carries the camera's account and password, because the cameras require them:
// it is built only when the operator asks, never logged, and wiped after sending.
namespace bseries {

class CHttpCameraSearch;

constexpr size_t kNetworkSettingsBytes = 87;

// False when the address is not a dotted IPv4 address, or the mask, gateway or DNS server is
// neither empty nor one.
bool BuildNetworkSettingsPacket(const NetworkConfig& config, uint8_t (&packet)[kNetworkSettingsBytes]);

// Builds the packet, sends it through the search object and wipes it: 1 sent, 0 not sent
// (bad record, no probe yet, or the send failed).
int SendNetworkConfig(CHttpCameraSearch& search, const NetworkConfig& config);

}  // namespace bseries
