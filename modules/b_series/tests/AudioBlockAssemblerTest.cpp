/*
 * Checks how camera sound packets become timed blocks of PCM. Tests put packets in with AddPacket,
 * turn four of them into a block with AssembleBlock and fetch it with TakeDueBlock once the clock
 * has reached its play time plus a delay. The clock is a plain variable of the fixture, so due
 * times are exact to the millisecond. Expected sound is made with AdpcmDecode directly.
 */
#include "AudioBlockAssembler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Adpcm.h"
#include "support/ProcessMemory.h"

namespace {

using bseries::AudioBlockAssembler;
using Result = AudioBlockAssembler::Result;

class AudioBlockAssemblerTest : public ::testing::Test {
 protected:
  uint32_t now_ = 50000;
  // The assembler asks for the time through this function, so a test moves time by assigning to
  // now_.
  AudioBlockAssembler assembler_{[this] { return now_; }};

  // Time stamps count units of 10 ms. A packet of 160 bytes holds 320 samples, 40 ms at 8 kHz, so
  // stamps 4 apart describe sound without gaps.
  void AddPackets(int count, uint32_t firstTimeStamp, std::vector<uint8_t> data = std::vector<uint8_t>(160, 0x70)) {
    for (int i = 0; i < count; ++i) assembler_.AddPacket(data.data(), data.size(), firstTimeStamp + 4 * i);
  }
};

// Every packet is decoded from a fresh state into its own 640-byte share; a short packet leaves
// the rest of its share silent and bytes beyond 160 are not played.
TEST_F(AudioBlockAssemblerTest, FourPacketsMakeOneBlockDecodedPacketByPacket) {
  const std::vector<uint8_t> shortPacket = {0x70, 0x70};
  const std::vector<uint8_t> longPacket(200, 0x70);
  assembler_.AddPacket(longPacket.data(), longPacket.size(), 100);
  assembler_.AddPacket(shortPacket.data(), shortPacket.size(), 104);
  assembler_.AddPacket(longPacket.data(), longPacket.size(), 108);
  EXPECT_EQ(assembler_.AssembleBlock(true), Result::kNotEnoughPackets);
  assembler_.AddPacket(longPacket.data(), longPacket.size(), 112);
  ASSERT_EQ(assembler_.AssembleBlock(true), Result::kQueued);
  EXPECT_EQ(assembler_.PacketCount(), 0u);

  // Well past the play time, so the block is due even with no delay.
  now_ += 5000;
  auto block = assembler_.TakeDueBlock(0);
  ASSERT_TRUE(block);
  ASSERT_EQ(block->pcm.size(), 2560u);

  std::vector<int16_t> full(320), part(4);
  bseries::AdpcmState fresh;
  bseries::AdpcmDecode(longPacket.data(), 160, full.data(), fresh);
  bseries::AdpcmState fresh2;
  bseries::AdpcmDecode(shortPacket.data(), 2, part.data(), fresh2);
  // Starts as silence: the short packet's 2 bytes fill samples 320 to 323, and 324 to 639 must
  // stay 0.
  std::vector<int16_t> expected(1280, 0);
  std::copy(full.begin(), full.end(), expected.begin());
  std::copy(part.begin(), part.end(), expected.begin() + 320);
  std::copy(full.begin(), full.end(), expected.begin() + 640);
  std::copy(full.begin(), full.end(), expected.begin() + 960);
  std::vector<int16_t> got(1280);
  std::memcpy(got.data(), block->pcm.data(), 2560);
  EXPECT_EQ(got, expected);
}

TEST_F(AudioBlockAssemblerTest, BlockPlaysAtItsTimeStampPlusTheDelay) {
  AddPackets(4, 500);  // sets the time base: 500 at now_
  ASSERT_EQ(assembler_.AssembleBlock(true), Result::kQueued);
  AddPackets(4, 600);  // 100 units of 10 ms after the base
  ASSERT_EQ(assembler_.AssembleBlock(true), Result::kQueued);
  const uint32_t base = now_;

  now_ = base + 999;
  EXPECT_FALSE(assembler_.TakeDueBlock(1000));
  now_ = base + 1000;
  ASSERT_TRUE(assembler_.TakeDueBlock(1000)) << "the first block is due after the delay alone";
  // The second block is stamped 100 units after the base, so its play time is base + 1000. With
  // the delay of 1000 it comes out at base + 2000 and not a millisecond before. The play time
  // stored in the block leaves the delay out.
  now_ = base + 1000 + 999;
  EXPECT_FALSE(assembler_.TakeDueBlock(1000));
  now_ = base + 1000 + 1000;
  auto block = assembler_.TakeDueBlock(1000);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->playTime, base + 1000);
}

TEST_F(AudioBlockAssemblerTest, TimeStampJumpsStartANewBase) {
  // A kept base places the second block by its stamp: 60000 units of 10 ms are 600000 ms, though
  // the clock has moved only 7. A new base places it at the current clock, hence 7.
  struct Case {
    const char* name;
    uint32_t second;
    uint32_t expectedOffsetMs;  // of the second block's play time from the first's
  } cases[] = {
      {"600 s ahead keeps the base", 1000 + 60000, 600000},
      {"just over 600 s ahead", 1000 + 60001, 7},
      {"backwards", 999, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assembler_.Clear();
    AddPackets(4, 1000);
    ASSERT_EQ(assembler_.AssembleBlock(true), Result::kQueued);
    const uint32_t firstTick = now_;
    now_ += 7;
    AddPackets(4, c.second);
    ASSERT_EQ(assembler_.AssembleBlock(true), Result::kQueued);
    // Beyond the largest offset of 600000 ms, so both blocks are due. The first call takes the
    // older block, the second the one under test.
    now_ += 700000;
    ASSERT_TRUE(assembler_.TakeDueBlock(0));
    auto block = assembler_.TakeDueBlock(0);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->playTime - firstTick, c.expectedOffsetMs);
  }
}

TEST_F(AudioBlockAssemblerTest, SoundThatCannotBePlayedInTimeIsDropped) {
  AddPackets(4, 100);
  EXPECT_EQ(assembler_.AssembleBlock(false), Result::kDroppedPlayOff);
  EXPECT_EQ(assembler_.BlockCount(), 0u);
  EXPECT_EQ(assembler_.PacketCount(), 0u) << "packets are used up even when the block is dropped";

  // Fills the block list exactly; the next block must be refused without pushing out one that
  // waits.
  for (size_t i = 0; i < AudioBlockAssembler::kMaxBlocks; ++i) {
    AddPackets(4, 100);
    ASSERT_EQ(assembler_.AssembleBlock(true), Result::kQueued);
  }
  AddPackets(4, 100);
  EXPECT_EQ(assembler_.AssembleBlock(true), Result::kDroppedFull);
  EXPECT_EQ(assembler_.BlockCount(), AudioBlockAssembler::kMaxBlocks);

  assembler_.Clear();
  // Three packets over the limit; only the count is checked, not which packets were kept.
  AddPackets(static_cast<int>(AudioBlockAssembler::kMaxPackets) + 3, 100);
  EXPECT_EQ(assembler_.PacketCount(), AudioBlockAssembler::kMaxPackets);
}

// Only a packet's first bytes are ever played: a camera that declares huge packets must not
// make the waiting list hold all of them.
TEST_F(AudioBlockAssemblerTest, HugePacketsAreKeptOnlyAsFarAsTheyArePlayed) {
  const std::vector<uint8_t> huge(1 << 20, 0x70);
  const size_t before = testing_support::WorkingSetBytes();
  ASSERT_GT(before, 0u);
  AddPackets(400, 100, huge);
  const size_t grown = testing_support::WorkingSetBytes() - before;
  EXPECT_LT(grown, size_t{64} << 20) << "400 packets of 1 MiB each";

  ASSERT_EQ(assembler_.AssembleBlock(true), Result::kQueued);
  now_ += 10000;
  const std::unique_ptr<bseries::AudioBlock> block = assembler_.TakeDueBlock(0);
  ASSERT_TRUE(block);
  // Compares the first packet's share only, decoded from the bytes that fill it.
  std::vector<int16_t> expected(AudioBlockAssembler::kPacketPcmBytes / 2);
  bseries::AdpcmState fresh;
  bseries::AdpcmDecode(huge.data(), AudioBlockAssembler::kPacketAdpcmBytes, expected.data(), fresh);
  EXPECT_EQ(std::memcmp(block->pcm.data(), expected.data(), AudioBlockAssembler::kPacketPcmBytes), 0);
}

}  // namespace
