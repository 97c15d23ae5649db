/*
 * Builds and reads the camera's little-endian packets. Picture and audio payloads are put together
 * first and then wrapped by Packet, which adds the header.
 */
#include "b_camera/CameraWire.h"

namespace fakes::wire {

std::string U16(uint16_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string U32(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// The caller must make sure two bytes exist at the offset. Going through uint8_t keeps bytes above
// 0x7F from being sign-extended.
uint16_t ReadU16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

uint32_t ReadU32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

std::string Packet(const char* tag, uint16_t op, const std::string& payload) {
  std::string packet(tag, 4);
  packet += U16(op);
  // Tag, op and these nine zero bytes make 4 + 2 + 9 = 15, which puts the length at offset 15.
  packet += std::string(1, '\0') + U32(0) + U32(0);
  packet += U32(static_cast<uint32_t>(payload.size()));
  packet += U32(0);
  return packet + payload;
}

std::string PicturePacket(uint32_t frameNumber, uint32_t timestamp, const std::string& jpeg) {
  std::string payload = U32(frameNumber) + U32(timestamp) + std::string(1, '\0');
  payload += U32(static_cast<uint32_t>(jpeg.size())) + jpeg;
  return Packet("MO_V", 1, payload);
}

std::string AudioPacket(uint32_t blockNumber, const std::string& audio) {
  // The data size lands at payload offset 13, against 9 in a picture.
  std::string payload = U32(blockNumber) + U32(0) + U32(0) + std::string(1, '\0');
  payload += U32(static_cast<uint32_t>(audio.size())) + audio;
  return Packet("MO_V", 2, payload);
}

}  // namespace fakes::wire
