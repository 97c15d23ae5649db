/*
 * Turns a settings record into one fixed-size datagram and hands it to the search object. Texts
 * are copied and addresses parsed into octets at fixed offsets of a zeroed packet, so bytes that
 * are not written go out as zero. A malformed address ends the build, and then nothing is sent.
 */
#include "NetworkSettingsPacket.h"

#include <windows.h>

#include <cstring>

#include "HttpCameraSearch.h"

namespace bseries {
namespace {

constexpr uint16_t kSetNetworkSettingsOp = 2;
// The 23 bytes ahead of the body are not counted: 87 - 23 = 64, which fits the single length byte
// written at offset 15.
constexpr uint32_t kBodyLength = kNetworkSettingsBytes - 23;

// The text in a fixed field, which need not be NUL-terminated.
size_t FieldLength(const char* field, size_t width) {
  size_t length = 0;
  while (length < width && field[length] != '\0') ++length;
  return length;
}

// Strict dotted quad: four numbers 0..255, nothing else. The first octet goes first.
bool ParseDottedQuad(const char* field, size_t width, uint8_t* octets) {
  const size_t length = FieldLength(field, width);
  size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= length || field[at] != '.') return false;
      ++at;
    }
    unsigned value = 0;
    size_t digits = 0;
    // Stopping after three digits keeps value at 999 or less; a fourth digit then fails the dot or
    // end check, so 1921.0.0.1 is rejected.
    while (at < length && field[at] >= '0' && field[at] <= '9' && digits < 3) {
      value = value * 10 + static_cast<unsigned>(field[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0 || value > 255) return false;
    octets[part] = static_cast<uint8_t>(value);
  }
  return at == length;
}

bool ParseOptionalAddress(const char* field, size_t width, uint8_t* octets) {
  if (FieldLength(field, width) == 0) return true;  // stays 0.0.0.0
  return ParseDottedQuad(field, width, octets);
}

void CopyField(uint8_t* to, const char* field, size_t fieldWidth, size_t packetWidth) {
  // No terminator is written: a 13-character text fills its 13 bytes and the next field follows
  // directly. Longer text is cut, shorter text leaves zeros.
  std::memcpy(to, field, FieldLength(field, fieldWidth < packetWidth ? fieldWidth : packetWidth));
}

}  // namespace

bool BuildNetworkSettingsPacket(const NetworkConfig& config, uint8_t (&packet)[kNetworkSettingsBytes]) {
  std::memset(packet, 0, sizeof packet);
  std::memcpy(packet, "MO_I", 4);
  packet[4] = kSetNetworkSettingsOp;
  packet[15] = static_cast<uint8_t>(kBodyLength);
  packet[26] = 1;
  CopyField(packet + 27, config.deviceId, sizeof config.deviceId, 13);
  CopyField(packet + 40, config.account, sizeof config.account, 13);
  CopyField(packet + 53, config.password, sizeof config.password, 13);
  const bool addressesOk = ParseDottedQuad(config.address, sizeof config.address, packet + 66) &&
                           ParseOptionalAddress(config.mask, sizeof config.mask, packet + 70) &&
                           ParseOptionalAddress(config.gateway, sizeof config.gateway, packet + 74) &&
                           ParseOptionalAddress(config.dns1, sizeof config.dns1, packet + 78);
  if (!addressesOk) {
    // Account and password are already in the packet here, so they are wiped before the caller
    // gets it back. packet is a reference to the array, so sizeof covers all 87 bytes.
    SecureZeroMemory(packet, sizeof packet);
    return false;
  }
  const uint16_t port = static_cast<uint16_t>(config.httpPort & 0xFFFF);
  // The port goes high byte first: 8080 (0x1F90) is sent as 1F 90.
  packet[82] = static_cast<uint8_t>(port >> 8);
  packet[83] = static_cast<uint8_t>(port & 0xFF);
  return true;
}

int SendNetworkConfig(CHttpCameraSearch& search, const NetworkConfig& config) {
  uint8_t packet[kNetworkSettingsBytes];
  int result = 0;
  if (BuildNetworkSettingsPacket(config, packet)) result = search.SendNetworkSettings(packet, sizeof packet);
  // Runs whether or not the build or the send succeeded; unlike a memset on a local about to go
  // away, this clear is not optimised out.
  SecureZeroMemory(packet, sizeof packet);
  return result;
}

}  // namespace bseries
