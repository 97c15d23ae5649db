/*
 * Builds the little-endian packets sent to the camera and finds tags in received bytes. The
 * command, credentials and video-request builders only choose tag, op and payload. BuildPacket
 * lays out the header for them and returns the packet in a vector the caller owns.
 */
#include "LinkPackets.h"

#include <cstring>

namespace bseries {

namespace {
void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

std::vector<uint8_t> BuildPacket(const char* tag, uint16_t op, const void* payload, size_t length) {
  // The zero fill covers the header bytes that no line below writes, so they go out as 0.
  std::vector<uint8_t> packet(kHeaderBytes + length, 0);
  std::memcpy(packet.data(), tag, 4);
  PutU16(&packet[kOpAt], op);
  PutU32(&packet[kPayloadLengthAt], static_cast<uint32_t>(length));
  if (length) std::memcpy(&packet[kHeaderBytes], payload, length);
  return packet;
}

std::vector<uint8_t> BuildCommand(uint16_t op) { return BuildPacket(kCommandTag, op, nullptr, 0); }

std::vector<uint8_t> BuildSwitchCommand(uint16_t op) {
  const uint8_t on = 1;
  return BuildPacket(kCommandTag, op, &on, 1);
}

std::vector<uint8_t> BuildCredentials(const std::string& account, const std::string& password) {
  uint8_t payload[kCredentialsPayloadBytes] = {};
  // The zeroed array supplies the terminators: account in bytes 0 to 11, zero at 12, password in
  // 13 to 24, zero at 25. Longer text is cut.
  std::memcpy(payload, account.data(), account.size() < kCredentialChars ? account.size() : kCredentialChars);
  std::memcpy(payload + kCredentialChars + 1, password.data(),
              password.size() < kCredentialChars ? password.size() : kCredentialChars);
  return BuildPacket(kCommandTag, kOpCredentials, payload, sizeof payload);
}

std::vector<uint8_t> BuildVideoRequest(uint32_t ticket) {
  uint8_t payload[4];
  PutU32(payload, ticket);
  return BuildPacket(kVideoTag, 0, payload, sizeof payload);
}

size_t FindTag(const uint8_t* data, size_t length, size_t from, const char* tag) {
  const size_t none = static_cast<size_t>(-1);
  if (length < 4) return none;
  size_t i = from;
  while (i + 4 <= length) {
    // Searches only starts that leave room for four bytes: with length 10 and i 0 it covers 7
    // bytes, so the last possible hit is 6.
    const void* first = std::memchr(data + i, tag[0], length - 3 - i);
    if (!first) return none;
    i = static_cast<size_t>(static_cast<const uint8_t*>(first) - data);
    if (std::memcmp(data + i, tag, 4) == 0) return i;
    ++i;
  }
  return none;
}

}  // namespace bseries
