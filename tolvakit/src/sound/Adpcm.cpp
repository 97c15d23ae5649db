/*
 * Converts between 16-bit PCM and mu-law, one sample at a time. A code holds a sign bit, a 3-bit
 * exponent and a 4-bit mantissa, all inverted. The buffer functions check sizes first and then run
 * the sample functions in a loop.
 */
#include "Adpcm.h"

#include <array>

namespace tolvakit {

namespace {

constexpr int32_t kBias = 0x84;
// With the bias added this gives 32767, so the shifted magnitude stays within the table's 256
// entries.
constexpr int32_t kClip = 32635;

// Position of the highest set bit of bits 14-7 of the biased magnitude.
constexpr std::array<uint8_t, 256> SegmentTable() {
  std::array<uint8_t, 256> table{};
  for (int index = 2; index < 256; ++index) table[index] = static_cast<uint8_t>(table[index / 2] + 1);
  return table;
}

constexpr std::array<uint8_t, 256> kSegment = SegmentTable();
constexpr int32_t kSegmentStart[8] = {0, 132, 396, 924, 1980, 4092, 8316, 16764};

}  // namespace

uint8_t CAdpcm::EncodeSample(int16_t sample) {
  const int32_t sign = sample < 0 ? 0x80 : 0;
  // Widened before negating, because 32768 does not fit 16 bits.
  int32_t magnitude = sample < 0 ? -static_cast<int32_t>(sample) : sample;
  if (magnitude > kClip) magnitude = kClip;
  magnitude += kBias;
  // Sample 1000: biased 1132, 1132 >> 7 = 8, exponent 3, mantissa 1, code 0xCE; DecodeSample turns
  // that into 924 + 64 = 988.
  const int32_t exponent = kSegment[(magnitude >> 7) & 0xFF];
  const int32_t mantissa = (magnitude >> (exponent + 3)) & 0x0F;
  const uint8_t code = static_cast<uint8_t>(~(sign | exponent << 4 | mantissa));
  // Only the loudest negative samples reach code 0; as 0x02 they decode to -30076 instead of
  // -32124.
  return code == 0 ? 0x02 : code;
}

int16_t CAdpcm::DecodeSample(uint8_t code) {
  const uint8_t bits = static_cast<uint8_t>(~code);
  const int32_t exponent = (bits >> 4) & 0x07;
  const int32_t magnitude = kSegmentStart[exponent] + ((bits & 0x0F) << (exponent + 3));
  return static_cast<int16_t>(bits & 0x80 ? -magnitude : magnitude);
}

int32_t CAdpcm::Encode(const int16_t* pcm, int32_t pcmBytes, uint8_t* output, int32_t outputCapacity) {
  const int32_t samples = pcmBytes > 0 ? pcmBytes / 2 : 0;
  if (samples == 0 || !pcm || !output || outputCapacity < samples) return 0;
  for (int32_t i = 0; i < samples; ++i) output[i] = EncodeSample(pcm[i]);
  return samples;
}

int32_t CAdpcm::Decode(const uint8_t* codes, int32_t count, int16_t* pcm, int32_t outputCapacityBytes) {
  // Halving the capacity, rather than doubling count, keeps the check free of overflow.
  if (count <= 0 || !codes || !pcm || outputCapacityBytes / 2 < count) return 0;
  for (int32_t i = 0; i < count; ++i) pcm[i] = DecodeSample(codes[i]);
  return count * 2;
}

}  // namespace tolvakit
