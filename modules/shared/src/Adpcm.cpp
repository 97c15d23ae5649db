/*
 * Packs 16-bit PCM into 4-bit codes and back, two samples to a byte, high nibble first. Encoder
 * and decoder share Step, which moves the predictor and the index by one code, so both sides go
 * through the same states if they start alike and the codes arrive complete and in order. The
 * caller's state carries over between calls, so a stream can be cut into blocks.
 */
#include "Adpcm.h"

namespace camshared {
namespace {

constexpr int32_t kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr int32_t kIndexTable[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : (value > high ? high : value);
}

// A state handed in from outside the codec may hold any index; the table is never read past.
void Sanitise(AdpcmState& state) {
  state.index = Clamp(state.index, 0, 88);
  state.predictor = Clamp(state.predictor, -32768, 32767);
}

// Moves the state by one 4-bit code, exactly as the decoder on the other side will.
void Step(uint8_t nibble, AdpcmState& state) {
  const int32_t step = kStepTable[state.index];
  const int32_t code = nibble & 7;
  // At index 0 (step 7) a sample 10 above the predictor gets code 40 / 7 = 5; the delta is 35 / 4
  // + 7 / 8 = 8, and the index rises by 4.
  const int32_t delta = step * code / 4 + step / 8;
  state.predictor = Clamp((nibble & 8) ? state.predictor - delta : state.predictor + delta, -32768, 32767);
  state.index = Clamp(state.index + kIndexTable[code], 0, 88);
}

uint8_t EncodeSample(int16_t sample, AdpcmState& state) {
  const int32_t step = kStepTable[state.index];
  const int32_t difference = sample - state.predictor;
  const uint8_t sign = difference < 0 ? 8 : 0;
  int32_t code = (difference < 0 ? -difference : difference) * 4 / step;
  if (code > 7) code = 7;
  const uint8_t nibble = static_cast<uint8_t>(sign | code);
  // Moving by the code and not by the sample leaves the rounding error in the next difference, so
  // it does not build up.
  Step(nibble, state);
  return nibble;
}

}  // namespace

void AdpcmEncode(const int16_t* samples, size_t pcmBytes, uint8_t* output, AdpcmState& state) {
  Sanitise(state);
  // Four PCM bytes make one output byte; a remainder is dropped, so 10 bytes encode as 2.
  const size_t bytes = pcmBytes / 4;
  for (size_t i = 0; i < bytes; ++i) {
    const uint8_t high = EncodeSample(samples[2 * i], state);
    const uint8_t low = EncodeSample(samples[2 * i + 1], state);
    output[i] = static_cast<uint8_t>((high << 4) | low);
  }
}

// The samples buffer needs room for two values per input byte.
void AdpcmDecode(const uint8_t* input, size_t adpcmBytes, int16_t* samples, AdpcmState& state) {
  Sanitise(state);
  for (size_t i = 0; i < adpcmBytes; ++i) {
    Step(static_cast<uint8_t>(input[i] >> 4), state);
    samples[2 * i] = static_cast<int16_t>(state.predictor);
    Step(static_cast<uint8_t>(input[i] & 0x0F), state);
    samples[2 * i + 1] = static_cast<int16_t>(state.predictor);
  }
}

}  // namespace camshared
