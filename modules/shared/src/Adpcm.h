#pragma once
#include <cstddef>
#include <cstdint>

// IMA ADPCM as the cameras speak it: the standard 89-step table, two 4-bit codes per byte with
// the first sample in the high nibble. Sound everywhere is 8 kHz mono 16-bit PCM.
namespace camshared {

struct AdpcmState {
  int32_t predictor = 0;
  int32_t index = 0;
};

// Encodes pcmBytes / 2 samples into pcmBytes / 4 bytes; the state carries over to the next call.
void AdpcmEncode(const int16_t* samples, size_t pcmBytes, uint8_t* output, AdpcmState& state);

// Decodes adpcmBytes bytes into 2 * adpcmBytes samples.
void AdpcmDecode(const uint8_t* input, size_t adpcmBytes, int16_t* samples, AdpcmState& state);

}  // namespace camshared

// The B-series module names the shared parts as its own.
namespace bseries {
using namespace camshared;
}  // namespace bseries
