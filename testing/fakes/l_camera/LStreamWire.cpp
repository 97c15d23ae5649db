/*
 * Builds stream packets with a zero-filled fixed header and cuts whole packets off the front of a
 * receive buffer.
 */
#include "l_camera/LStreamWire.h"

#include "b_camera/CameraWire.h"

namespace fakes::lwire {

std::string Packet(uint8_t type, const std::string& data) {
  std::string header(kHeaderBytes, '\0');
  header[4] = static_cast<char>(type);
  header.replace(16, 4, wire::U32(static_cast<uint32_t>(data.size())));
  return header + data;
}

std::string SoundPacket(uint16_t timeStamp, uint32_t value8, uint32_t value12, const std::string& adpcm) {
  std::string packet = Packet(1, adpcm);
  packet.replace(6, 2, wire::U16(timeStamp));
  packet.replace(8, 4, wire::U32(value8));
  packet.replace(12, 4, wire::U32(value12));
  return packet;
}

// An incomplete packet leaves bytes untouched, so the caller can append more and call again. With
// a declared length of 5, nothing is taken until 37 bytes are there.
std::string TakePacket(std::string& bytes) {
  if (bytes.size() < kHeaderBytes) return std::string();
  const size_t length = kHeaderBytes + wire::ReadU32(bytes, 16);
  if (bytes.size() < length) return std::string();
  std::string packet = bytes.substr(0, length);
  bytes.erase(0, length);
  return packet;
}

}  // namespace fakes::lwire
