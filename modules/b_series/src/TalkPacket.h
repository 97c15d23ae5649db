#pragma once
#include <cstdint>
#include <vector>

// The operator's voice on its way to the camera: one captured buffer of 320 samples as 160 bytes
// of ADPCM, sent on the video connection as a 200-byte "MO_V" packet of op 3.
namespace bseries {

constexpr size_t kTalkAdpcmBytes = 160;
constexpr size_t kTalkCaptureBytes = 640;  // what the microphone buffer holds
constexpr size_t kTalkWireBytes = 200;

struct TalkPacket {
  uint32_t tick = 0;    // tick count of the capture, ms
  uint32_t serial = 0;  // counts from 0 at each capture start
  uint32_t time = 0;    // seconds since 1970
  uint8_t format = 0;
  uint32_t length = kTalkAdpcmBytes;
  uint8_t data[kTalkAdpcmBytes] = {};
};

std::vector<uint8_t> BuildTalkWirePacket(const TalkPacket& packet);

}  // namespace bseries
