/*
 * Serialises one captured talk buffer into its fixed wire form. The packed struct only supplies
 * offsets and is not filled in itself; values are written byte by byte into a zeroed vector, so
 * fields that are not written go out as zero.
 */
#include "TalkPacket.h"

#include <cstddef>
#include <cstring>

namespace bseries {
namespace {

#pragma pack(push, 1)
// Packing keeps bodyLength at offset 15 and tick at 23; default alignment would shift them and
// fail the size assertion below.
struct TalkWirePacket {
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
  uint8_t data[kTalkAdpcmBytes];
};
#pragma pack(pop)
static_assert(sizeof(TalkWirePacket) == kTalkWireBytes, "talk packet layout");

constexpr uint16_t kTalkAudioOp = 3;

// The wire is little-endian whatever the target.
void PutU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> BuildTalkWirePacket(const TalkPacket& packet) {
  std::vector<uint8_t> wire(kTalkWireBytes, 0);
  uint8_t* p = wire.data();
  std::memcpy(p + offsetof(TalkWirePacket, tag), "MO_V", 4);
  p[offsetof(TalkWirePacket, op)] = kTalkAudioOp;
  // Counts from tick to the end of the packet: 200 - 23 = 177, sent as B1 00 00 00.
  PutU32(p + offsetof(TalkWirePacket, bodyLength), kTalkWireBytes - offsetof(TalkWirePacket, tick));
  PutU32(p + offsetof(TalkWirePacket, tick), packet.tick);
  PutU32(p + offsetof(TalkWirePacket, serial), packet.serial);
  PutU32(p + offsetof(TalkWirePacket, time), packet.time);
  p[offsetof(TalkWirePacket, format)] = packet.format;
  PutU32(p + offsetof(TalkWirePacket, dataLength), kTalkAdpcmBytes);
  std::memcpy(p + offsetof(TalkWirePacket, data), packet.data, kTalkAdpcmBytes);
  return wire;
}

}  // namespace bseries
