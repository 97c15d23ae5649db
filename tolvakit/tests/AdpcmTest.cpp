/*
 * Checks the mu-law coder on fixed samples, on all 256 codes and on blocks. In the block calls PCM
 * sizes are in bytes, two for a sample and one for its code, and the result is the number of bytes
 * written.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Adpcm.h"

using tolvakit::CAdpcm;

namespace {

TEST(MuLaw, KnownSamplesAndCodes) {
  struct Case {
    int16_t sample;
    uint8_t code;
    int16_t decoded;
  };
  // The coding loses precision: 1000 comes back as 988. The lowest samples stop at 0x02, and -1
  // gets the negative zero 0x7F.
  const Case cases[] = {
      {0, 0xFF, 0},          {-1, 0x7F, 0},          {32767, 0x80, 32124}, {-32767, 0x02, -30076},
      {-32768, 0x02, -30076}, {1000, 0xCE, 988},      {-1000, 0x4E, -988},  {100, 0xF2, 104},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CAdpcm::EncodeSample(c.sample), c.code) << c.sample;
    EXPECT_EQ(CAdpcm::DecodeSample(c.code), c.decoded) << c.sample;
  }
}

TEST(MuLaw, EveryCodeSurvivesARoundTripButTheTwoItNeverSends) {
  for (int code = 0; code < 256; ++code) {
    const int16_t sample = CAdpcm::DecodeSample(static_cast<uint8_t>(code));
    const uint8_t again = CAdpcm::EncodeSample(sample);
    // 0x7F decodes to 0, which encodes as 0xFF; 0x00 comes back as 0x02, the code at which
    // negative peaks stop.
    const uint8_t expected = code == 0x00 ? 0x02 : (code == 0x7F ? 0xFF : static_cast<uint8_t>(code));
    EXPECT_EQ(again, expected) << "code " << code;
  }
}

TEST(MuLaw, BlockSizesAndCapacities) {
  std::vector<int16_t> pcm(320, 1000);
  std::vector<uint8_t> codes(320, 0);
  EXPECT_EQ(CAdpcm::Encode(pcm.data(), 640, codes.data(), 320), 320);
  EXPECT_EQ(codes[319], 0xCE);
  EXPECT_EQ(CAdpcm::Encode(pcm.data(), 5, codes.data(), 320), 2);  // an odd last byte is ignored
  EXPECT_EQ(CAdpcm::Encode(pcm.data(), 0, codes.data(), 320), 0);

  std::vector<int16_t> out(4, 7);
  EXPECT_EQ(CAdpcm::Decode(codes.data(), 0, out.data(), 8), 0);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(CAdpcm::Decode(codes.data(), 4, out.data(), 8), 8);
  EXPECT_EQ(out[3], 988);

  // Too little room: nothing is written.
  std::vector<uint8_t> small(3, 0xAA);
  EXPECT_EQ(CAdpcm::Encode(pcm.data(), 8, small.data(), 3), 0);
  EXPECT_EQ(small, std::vector<uint8_t>(3, 0xAA));
  std::vector<int16_t> shortOut(4, 7);
  // Four codes need 8 bytes, so room for 7 is refused as a whole.
  EXPECT_EQ(CAdpcm::Decode(codes.data(), 4, shortOut.data(), 7), 0);
  EXPECT_EQ(shortOut, std::vector<int16_t>(4, 7));
}

}  // namespace
