/*
 * Turns a network configuration into one of two fixed-size packets and sends it through the search
 * object. Both builders zero the whole packet first, so unused bytes and the space after short
 * texts are zero, and both refuse a bad address. The B layout carries addresses as four octets
 * each, the L layout as text, with the device ID as both MAC octets and text. SendNetworkConfig
 * picks the layout by kLSeries, and SendPacket builds, sends and wipes it.
 */
#include "NetworkSettingsPacket.h"

#include <windows.h>

#include <cstring>

#include "HttpCameraSearch.h"
#include "SeriesTraits.h"

namespace bseries {
namespace {

constexpr uint16_t kSetNetworkSettingsOp = 2;
// 87 - 23 = 64, which fits the single byte it is written to.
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
    // Stopping after three digits keeps the value at 999 or less. In "1234.1.1.1" the 4 is then
    // found where a dot must be, and the text is refused.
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

// An empty field leaves octets untouched, so a caller that uses them must have zeroed them.
bool ParseOptionalAddress(const char* field, size_t width, uint8_t* octets) {
  if (FieldLength(field, width) == 0) return true;  // stays 0.0.0.0
  return ParseDottedQuad(field, width, octets);
}

// Copies no more than the narrower of the two widths and writes no terminator. The target must
// already be zeroed, and a text that fills its packet field ends without a NUL.
void CopyField(uint8_t* to, const char* field, size_t fieldWidth, size_t packetWidth) {
  std::memcpy(to, field, FieldLength(field, fieldWidth < packetWidth ? fieldWidth : packetWidth));
}

// A text field of the L packet keeps a NUL at its end.
void CopyTextField(uint8_t* to, const char* field, size_t fieldWidth, size_t packetWidth) {
  CopyField(to, field, fieldWidth, packetWidth - 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly 12 hexadecimal digits, nothing else.
bool ParseMac(const char* field, size_t width, uint8_t* mac) {
  // This length check also keeps the twelve reads below inside the field.
  if (FieldLength(field, width) != 12) return false;
  for (int i = 0; i < 6; ++i) {
    const int high = HexDigit(field[2 * i]);
    const int low = HexDigit(field[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    // "a0" gives 10 * 16 + 0 = 160.
    mac[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return true;
}

// Only the verdict counts here, so each parse may overwrite the same scratch octets.
bool AddressesOk(const NetworkConfig& config) {
  uint8_t octets[4];
  return ParseDottedQuad(config.address, sizeof config.address, octets) &&
         ParseOptionalAddress(config.mask, sizeof config.mask, octets) &&
         ParseOptionalAddress(config.gateway, sizeof config.gateway, octets) &&
         ParseOptionalAddress(config.dns1, sizeof config.dns1, octets);
}

// The array reference carries the size into the builder, so its sizeof covers the whole packet and
// a builder for the other layout does not compile.
template <size_t N>
int SendPacket(CHttpCameraSearch& search, const NetworkConfig& config,
               bool (*build)(const NetworkConfig&, uint8_t (&)[N])) {
  uint8_t packet[N];
  int result = 0;
  if (build(config, packet)) result = search.SendNetworkSettings(packet, sizeof packet);
  // Runs after a failed build or send too. SecureZeroMemory is used because a plain memset before
  // the return could be optimised away.
  SecureZeroMemory(packet, sizeof packet);
  return result;
}

}  // namespace

bool BuildNetworkSettingsPacket(const NetworkConfig& config, uint8_t (&packet)[kNetworkSettingsBytes]) {
  std::memset(packet, 0, sizeof packet);
  std::memcpy(packet, "MO_I", 4);
  packet[4] = kSetNetworkSettingsOp;
  packet[15] = static_cast<uint8_t>(kBodyLength);
  packet[26] = 1;
  // The three 13-byte fields start at 27, 40 and 53 and end where the addresses begin, at 66.
  CopyField(packet + 27, config.deviceId, sizeof config.deviceId, 13);
  CopyField(packet + 40, config.account, sizeof config.account, 13);
  CopyField(packet + 53, config.password, sizeof config.password, 13);
  const bool addressesOk = ParseDottedQuad(config.address, sizeof config.address, packet + 66) &&
                           ParseOptionalAddress(config.mask, sizeof config.mask, packet + 70) &&
                           ParseOptionalAddress(config.gateway, sizeof config.gateway, packet + 74) &&
                           ParseOptionalAddress(config.dns1, sizeof config.dns1, packet + 78);
  if (!addressesOk) {
    // The account and password are already in the packet at this point, so a refused address must
    // not leave them behind.
    SecureZeroMemory(packet, sizeof packet);
    return false;
  }
  const uint16_t port = static_cast<uint16_t>(config.httpPort & 0xFFFF);
  // High byte first: port 8080 (0x1F90) is stored as 1F 90.
  packet[82] = static_cast<uint8_t>(port >> 8);
  packet[83] = static_cast<uint8_t>(port & 0xFF);
  return true;
}

bool BuildLNetworkSettingsPacket(const NetworkConfig& config, uint8_t (&packet)[kLNetworkSettingsBytes]) {
  std::memset(packet, 0, sizeof packet);
  uint8_t mac[6];
  // Checked before anything is copied, so a refused record leaves an all-zero packet.
  if (!AddressesOk(config) || !ParseMac(config.deviceId, sizeof config.deviceId, mac)) return false;
  const uint8_t tag[4] = {0x44, 0x48, 0x02, 0x01};
  std::memcpy(packet, tag, sizeof tag);
  CopyTextField(packet + 4, config.address, sizeof config.address, 16);
  CopyTextField(packet + 20, config.mask, sizeof config.mask, 16);
  CopyTextField(packet + 36, config.gateway, sizeof config.gateway, 16);
  CopyTextField(packet + 68, config.dns1, sizeof config.dns1, 16);
  std::memcpy(packet + 84, mac, sizeof mac);
  const uint16_t port = static_cast<uint16_t>(config.httpPort & 0xFFFF);
  // Low byte first, unlike the B packet: port 8080 is stored as 90 1F.
  packet[90] = static_cast<uint8_t>(port & 0xFF);
  packet[91] = static_cast<uint8_t>(port >> 8);
  // ParseMac has ensured 12 characters, which with the NUL fill this field exactly.
  CopyTextField(packet + 92, config.deviceId, sizeof config.deviceId, 13);
  CopyTextField(packet + 236, config.account, sizeof config.account, 13);
  CopyTextField(packet + 268, config.password, sizeof config.password, 13);
  packet[301] = static_cast<uint8_t>(config.addressMethod & 0xFF);
  return true;
}

int SendNetworkConfig(CHttpCameraSearch& search, const NetworkConfig& config) {
  if constexpr (kLSeries) return SendPacket<kLNetworkSettingsBytes>(search, config, &BuildLNetworkSettingsPacket);
  return SendPacket<kNetworkSettingsBytes>(search, config, &BuildNetworkSettingsPacket);
}

}  // namespace bseries
