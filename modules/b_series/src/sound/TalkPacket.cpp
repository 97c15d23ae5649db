/*
 * Lays out one captured talk packet as the bytes sent to the camera, in one of two fixed formats
 * picked by the build's series. Each builder starts from a zeroed buffer and fills in only the
 * fields that differ from zero. The packed structs are never instantiated; they only supply the
 * field offsets, and the compile-time checks tie their sizes to the shared constants.
 */
#include "TalkPacket.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace bseries {
namespace {

constexpr size_t kBTalkAdpcmBytes = 160;
constexpr size_t kLTalkAdpcmBytes = 256;

#pragma pack(push, 1)
// The header takes 40 bytes and the sound 160, 200 in all; without the packing, padding would
// shift the fields after op.
struct BTalkWirePacket {
  char tag[4];
  uint16_t op;
  uint8_t zero6[9];
  uint32_t bodyLength;
  uint32_t zero19;
  uint32_t tick;
  uint32_t serial;
  uint32_t time;
  uint8_t format;
  uint32_t dataLength;
  uint8_t data[kBTalkAdpcmBytes];
};

// A 32-byte header and 256 bytes of sound make 288.
struct LTalkWirePacket {
  uint8_t zero0[4];
  uint8_t kind;  // 8
  uint8_t one;   // 1
  uint8_t zero6[10];
  uint32_t dataLength;
  uint8_t zero20;
  uint8_t dataLengthLow;
  uint8_t zero22[10];
  uint8_t data[kLTalkAdpcmBytes];
};
#pragma pack(pop)
static_assert(sizeof(BTalkWirePacket) == kBTalkWireBytes, "talk packet layout");
static_assert(sizeof(LTalkWirePacket) == kLTalkWireBytes, "talk packet layout");
static_assert(kTalkAdpcmBytes == (kLSeries ? kLTalkAdpcmBytes : kBTalkAdpcmBytes), "talk packet size");

constexpr uint16_t kTalkAudioOp = 3;
constexpr uint8_t kLTalkKind = 8;

// The wire is little-endian whatever the target.
void PutU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> BuildBTalkPacket(const TalkPacket& packet) {
  std::vector<uint8_t> wire(kBTalkWireBytes, 0);
  uint8_t* p = wire.data();
  std::memcpy(p + offsetof(BTalkWirePacket, tag), "MO_V", 4);
  // Writes the low byte of op; the high byte keeps its zero from the buffer.
  p[offsetof(BTalkWirePacket, op)] = kTalkAudioOp;
  // Counts from tick to the end: 200 - 23 = 177 bytes.
  PutU32(p + offsetof(BTalkWirePacket, bodyLength), kBTalkWireBytes - offsetof(BTalkWirePacket, tick));
  PutU32(p + offsetof(BTalkWirePacket, tick), packet.tick);
  PutU32(p + offsetof(BTalkWirePacket, serial), packet.serial);
  PutU32(p + offsetof(BTalkWirePacket, time), packet.time);
  p[offsetof(BTalkWirePacket, format)] = packet.format;
  PutU32(p + offsetof(BTalkWirePacket, dataLength), kBTalkAdpcmBytes);
  // The smaller size wins, because both builders compile in either build while packet.data has
  // only one build's size.
  std::memcpy(p + offsetof(BTalkWirePacket, data), packet.data, std::min(sizeof packet.data, kBTalkAdpcmBytes));
  return wire;
}

std::vector<uint8_t> BuildLTalkPacket(const TalkPacket& packet) {
  std::vector<uint8_t> wire(kLTalkWireBytes, 0);
  uint8_t* p = wire.data();
  p[offsetof(LTalkWirePacket, kind)] = kLTalkKind;
  p[offsetof(LTalkWirePacket, one)] = 1;
  PutU32(p + offsetof(LTalkWirePacket, dataLength), kLTalkAdpcmBytes);
  // For 256 bytes the low byte is 0; the full length stands in dataLength.
  p[offsetof(LTalkWirePacket, dataLengthLow)] = static_cast<uint8_t>(kLTalkAdpcmBytes & 0xFF);
  std::memcpy(p + offsetof(LTalkWirePacket, data), packet.data, std::min(sizeof packet.data, kLTalkAdpcmBytes));
  return wire;
}

}  // namespace

std::vector<uint8_t> BuildTalkWirePacket(const TalkPacket& packet) {
  return kLSeries ? BuildLTalkPacket(packet) : BuildBTalkPacket(packet);
}

}  // namespace bseries
