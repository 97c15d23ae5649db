#pragma once
// G.711 mu-law, the camera's sound in both directions (8000 samples per second, one byte per
// sample), with the zero trap: code 0x00 is never produced. The class keeps the name its
// callers' log texts use although no ADPCM is involved.
#include <cstdint>

namespace tolvakit {

class CAdpcm {
 public:
  // 16-bit PCM (pcmBytes / 2 samples; an odd last byte is ignored) to one code per sample.
  // Returns the codes written, or 0 (nothing written) when they would not fit the output.
  static int32_t Encode(const int16_t* pcm, int32_t pcmBytes, uint8_t* output, int32_t outputCapacity);
  // Codes to 16-bit PCM; returns the PCM bytes written (2 per code), or 0 (nothing written)
  // when they would not fit the output.
  static int32_t Decode(const uint8_t* codes, int32_t count, int16_t* pcm, int32_t outputCapacityBytes);

  static uint8_t EncodeSample(int16_t sample);
  static int16_t DecodeSample(uint8_t code);
};

}  // namespace tolvakit
