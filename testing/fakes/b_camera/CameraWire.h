#pragma once
#include <cstdint>
#include <string>

// The camera's side of its binary channels, written independently of the module's code so the
// two check each other: a 23-byte header ("MO_O" or "MO_V", op at 4, payload length at 15,
// little-endian) and a payload.
namespace fakes::wire {

constexpr size_t kHeaderBytes = 23;

std::string Packet(const char* tag, uint16_t op, const std::string& payload);
std::string U16(uint16_t value);
std::string U32(uint32_t value);
uint16_t ReadU16(const std::string& bytes, size_t at);
uint32_t ReadU32(const std::string& bytes, size_t at);

// One picture on the video channel: three values the module passes on unread, then the data.
std::string PicturePacket(uint32_t frameNumber, uint32_t timestamp, const std::string& jpeg);
// One block of camera audio.
std::string AudioPacket(uint32_t blockNumber, const std::string& audio);

}  // namespace fakes::wire
