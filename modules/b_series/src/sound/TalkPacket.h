#pragma once
#include <cstdint>
#include <vector>

#include "SeriesTraits.h"

// The operator's voice on its way to the camera: one captured buffer (kTalkCaptureBytes of PCM)
// as a quarter of its size in ADPCM. A B camera takes it on the video connection as a 200-byte
// "MO_V" packet of op 3; an L camera on the live stream's connection as a 288-byte packet.
namespace bseries {

constexpr size_t kBTalkWireBytes = 200;
constexpr size_t kLTalkWireBytes = 288;

struct TalkPacket {
  uint32_t tick = 0;    // tick count of the capture, ms
  uint32_t serial = 0;  // counts from 0 at each capture start
  uint32_t time = 0;    // seconds since 1970
  uint8_t format = 0;
  uint32_t length = kTalkAdpcmBytes;
  uint8_t data[kTalkAdpcmBytes] = {};
};

// The packet as this build's cameras take it.
std::vector<uint8_t> BuildTalkWirePacket(const TalkPacket& packet);

}  // namespace bseries
