// MPEG-4 recording through Video for Windows, against the stand-in "MPG4" compressor: the rates
// it is given, the key frames it is asked for, and the fall-backs when it is missing or refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Mpeg4Codec.h"
#include "mpg4_compressor/StandInCompressor.h"

using tolvakit::CMpeg4Codec;

namespace {

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t word = 0;
  std::memcpy(&word, bytes.data() + offset, 4);
  return word;
}

TEST(Mpeg4Codec, WithoutAnInstalledCompressorNothingOpens) {
  CMpeg4Codec codec;
  EXPECT_EQ(codec.Open(0), 0);
  EXPECT_EQ(codec.Begin(512, 100, 25, 640, 480, 24, 0), 0);
  EXPECT_FALSE(codec.Begun());
}

TEST(Mpeg4Codec, RatesStateAndKeyFramesReachTheCompressor) {
  fakes::StandInCompressor compressor;
  ASSERT_TRUE(compressor.Installed());
  CMpeg4Codec codec;
  ASSERT_EQ(codec.Open(0), 1);
  ASSERT_EQ(codec.Begin(512, 100, 25, 640, 480, 24, 0), 1);
  EXPECT_EQ(codec.DeltaBudget(), 2520);
  EXPECT_EQ(codec.KeyBudget(), 12600);

  ASSERT_TRUE(compressor.HadFramesInfo());
  const ICCOMPRESSFRAMES info = compressor.FramesInfo();
  EXPECT_EQ(info.lFrameCount, 100);
  EXPECT_EQ(info.lQuality, 10000);
  EXPECT_EQ(info.lDataRate, 65536);
  EXPECT_EQ(info.lKeyRate, 100);
  EXPECT_EQ(info.dwRate, 25u);
  EXPECT_EQ(info.dwScale, 1u);

  const std::vector<uint8_t> state = compressor.State();
  ASSERT_EQ(state.size(), 32u);
  EXPECT_EQ(WordAt(state, 8), 0xABABABABu);  // what the compressor had stays
  EXPECT_EQ(WordAt(state, 12), 0x40800000u);  // 512.0 as a double, upper half
  EXPECT_EQ(WordAt(state, 16), 100u);
  EXPECT_EQ(WordAt(state, 20), 4u);

  const std::vector<uint8_t> picture(640 * 480 * 3, 0x40);
  int keys = 0;
  for (int frame = 0; frame < 201; ++frame) {
    bool key = false;
    ASSERT_EQ(codec.Encode(picture.data(), static_cast<int32_t>(picture.size()), &key), 1);
    keys += key;
    EXPECT_EQ(codec.Outbox().Length(), 64);
  }
  EXPECT_EQ(keys, 3);
  EXPECT_EQ(codec.EncodedFrames(), 201u);
  const auto requests = compressor.Requests();
  ASSERT_EQ(requests.size(), 201u);
  for (size_t i = 0; i < requests.size(); ++i) {
    const bool key = i % 100 == 0;
    EXPECT_EQ(requests[i].keyRequested, key) << i;
    EXPECT_EQ(requests[i].budget, key ? 12600u : 2520u) << i;
    EXPECT_EQ(requests[i].frameNumber, static_cast<LONG>(i % 100)) << i;
    EXPECT_EQ(requests[i].quality, 10000u);
  }
  // Too big a picture is refused and nothing is asked of the compressor.
  const std::vector<uint8_t> big(1280 * 720 * 3, 0x40);
  bool key = false;
  EXPECT_EQ(codec.Encode(big.data(), static_cast<int32_t>(big.size()), &key), 0);
  EXPECT_EQ(compressor.Requests().size(), 201u);

  EXPECT_EQ(codec.End(), 1);
  EXPECT_EQ(codec.EncodedFrames(), 0u);
  EXPECT_FALSE(codec.Begun());
}

TEST(Mpeg4Codec, ASmallStateIsLeftAloneAndARefusedBeginFallsBack) {
  {
    fakes::StandInOptions options;
    options.stateSize = 16;
    fakes::StandInCompressor compressor(options);
    CMpeg4Codec codec;
    ASSERT_EQ(codec.Open(0), 1);
    EXPECT_EQ(codec.SetEncDriverState(512, 4, 100), -1);
    EXPECT_TRUE(compressor.State().empty());
  }
  fakes::StandInOptions options;
  options.refuseBegin = true;
  fakes::StandInCompressor compressor(options);
  CMpeg4Codec codec;
  ASSERT_EQ(codec.Open(0), 1);
  EXPECT_EQ(codec.Begin(512, 100, 25, 640, 480, 24, 0), 0);
  EXPECT_FALSE(codec.Begun());
  EXPECT_EQ(compressor.Begins(), 1);
}

}  // namespace
