#pragma once
#include <cstddef>
#include <cstdint>

#include "DeviceConfig.h"

// The packet that gives a camera found by LAN search new network settings: 87 bytes of "MO_I"
// (op 2) for a B camera, 324 bytes starting 44 48 02 01 for an L camera. It carries the camera's
// account and password, because the cameras require them: it is built only when the operator
// asks, never logged, and wiped after sending.
namespace bseries {

class CHttpCameraSearch;

constexpr size_t kNetworkSettingsBytes = 87;
constexpr size_t kLNetworkSettingsBytes = 324;

// False when the address is not a dotted IPv4 address, or the mask, gateway or DNS server is
// neither empty nor one.
bool BuildNetworkSettingsPacket(const NetworkConfig& config, uint8_t (&packet)[kNetworkSettingsBytes]);
// The same for an L camera, which is named by its MAC address: false also when the device ID is
// not exactly 12 hexadecimal digits.
bool BuildLNetworkSettingsPacket(const NetworkConfig& config, uint8_t (&packet)[kLNetworkSettingsBytes]);

// Builds this build's packet, sends it through the search object and wipes it. B build: 1 sent,
// 0 not sent (bad record, no probe yet, or the send failed). L build: 0 for a bad record, else
// the camera's answer (CHttpCameraSearch::SendNetworkSettings).
int SendNetworkConfig(CHttpCameraSearch& search, const NetworkConfig& config);

}  // namespace bseries
