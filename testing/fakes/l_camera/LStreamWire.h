#pragma once
#include <cstdint>
#include <string>

// The L cameras' stream packets, written independently of the module's code so the two check
// each other: a 32-byte header (type at 4, signed little-endian data length at 16) and the data.
namespace fakes::lwire {

constexpr size_t kHeaderBytes = 32;
constexpr uint8_t kPicture = 3;
constexpr uint8_t kMotion = 32;

std::string Packet(uint8_t type, const std::string& data);
// A sound packet: the time stamp (units of 10 ms) at 6, two further values at 8 and 12.
std::string SoundPacket(uint16_t timeStamp, uint32_t value8, uint32_t value12, const std::string& adpcm);
// The whole packet at the front of bytes (header and declared data), or an empty text while
// it is not whole.
std::string TakePacket(std::string& bytes);

}  // namespace fakes::lwire
