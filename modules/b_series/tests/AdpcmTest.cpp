/*
 * Checks the ADPCM encoder and decoder against tables of known results, then against each other
 * over a tone. Each table row carries a start state, input, expected output and expected end
 * state, because the codec works through an AdpcmState the caller keeps from call to call. The
 * last test relies on that: it cuts one tone into buffers and carries both states across them.
 */
#include "Adpcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using bseries::AdpcmDecode;
using bseries::AdpcmEncode;
using bseries::AdpcmState;

// In the first row, nibble 7 at index 0 adds 12 and raises the index to 8; nibble 0 there adds 2
// and lowers it to 7, hence 14 and 7.
struct DecodeCase {
  const char* name;
  std::vector<uint8_t> input;
  AdpcmState start;
  std::vector<int16_t> samples;
  AdpcmState end;
};

// Worked by hand from the step and index tables.
const DecodeCase kDecodeCases[] = {
    {"high nibble first", {0x70}, {0, 0}, {12, 14}, {14, 7}},
    {"sign bit subtracts", {0xF7}, {0, 0}, {-12, 18}, {18, 16}},
    {"index never below 0", {0x00}, {0, 0}, {0, 0}, {0, 0}},
    {"clamped at the top", {0x70}, {32760, 88}, {32767, 32767}, {32767, 87}},
    {"clamped at the bottom", {0xF8}, {-32760, 88}, {-32768, -32768}, {-32768, 87}},
    {"out-of-range index is pulled into the table", {0x00}, {0, 200}, {4095, 7819}, {7819, 86}},
};

TEST(AdpcmTest, DecodesKnownBytes) {
  for (const DecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(c.name);
    AdpcmState state = c.start;
    // One byte holds two samples; the filler shows up any sample left unwritten.
    std::vector<int16_t> samples(c.input.size() * 2, 0x5555);
    AdpcmDecode(c.input.data(), c.input.size(), samples.data(), state);
    EXPECT_EQ(samples, c.samples);
    EXPECT_EQ(state.predictor, c.end.predictor);
    EXPECT_EQ(state.index, c.end.index);
  }
}

struct EncodeCase {
  const char* name;
  std::vector<int16_t> samples;
  AdpcmState start;
  std::vector<uint8_t> bytes;
  AdpcmState end;
};

// In the last row, 3 against predictor 0 gives nibble 1, as does 3 against 1; from predictor 2 the
// nibbles are 0.
const EncodeCase kEncodeCases[] = {
    {"two loud samples", {1000, 1000}, {0, 0}, {0x77}, {42, 16}},
    {"silence stays at index 0", {0, 0, 0, 0}, {0, 0}, {0x00, 0x00}, {0, 0}},
    {"negative difference sets the sign", {-1000, -1000}, {0, 0}, {0xFF}, {-42, 16}},
    {"full-scale negative saturates", {-32768, -32768}, {0, 88}, {0xC0}, {-28673, 87}},
    {"small differences", {3, 3, 3, 3}, {0, 0}, {0x11, 0x00}, {2, 0}},
};

TEST(AdpcmTest, EncodesKnownSamples) {
  for (const EncodeCase& c : kEncodeCases) {
    SCOPED_TRACE(c.name);
    AdpcmState state = c.start;
    std::vector<uint8_t> bytes(c.samples.size() / 2 + 1, 0xAA);
    AdpcmEncode(c.samples.data(), c.samples.size() * 2, bytes.data(), state);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), c.bytes);
    EXPECT_EQ(bytes.back(), 0xAA) << "wrote past pcmBytes / 4";
    EXPECT_EQ(state.predictor, c.end.predictor);
    EXPECT_EQ(state.index, c.end.index);
  }
}

// The decoder on the far side must track the encoder sample for sample, across calls, and a
// tone must come back recognisably.
TEST(AdpcmTest, DecoderTracksEncoderAcrossBuffers) {
  std::vector<int16_t> tone(3200);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / 8000.0));

  AdpcmState encoder, decoder;
  std::vector<int16_t> decoded(tone.size());
  for (size_t at = 0; at < tone.size(); at += 320) {  // 640-byte capture buffers
    uint8_t packet[160];
    AdpcmEncode(&tone[at], 640, packet, encoder);
    AdpcmDecode(packet, sizeof packet, &decoded[at], decoder);
    ASSERT_EQ(decoder.predictor, encoder.predictor);
    ASSERT_EQ(decoder.index, encoder.index);
    // The last sample of the buffer must equal the state the encoder ended with.
    ASSERT_EQ(decoded[at + 319], encoder.predictor);
  }
  double signal = 0, noise = 0;
  for (size_t i = 400; i < tone.size(); ++i) {  // after the step size has adapted
    signal += double(tone[i]) * tone[i];
    noise += double(tone[i] - decoded[i]) * (tone[i] - decoded[i]);
  }
  // 20 dB means the error has under a hundredth of the tone's power.
  EXPECT_GT(10 * std::log10(signal / noise), 20.0);
}

}  // namespace
