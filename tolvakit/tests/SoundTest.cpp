// Sound out and talk in: smoke tests on the machine's real DirectSound, exact bytes through the
// fake-wave seam, and the capture ring's regrouping into numbered 640-byte blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DxAudioInEx.h"
#include "DxAudioOut.h"
#include "support/TempDir.h"

using tolvakit::CDxAudioInEx;
using tolvakit::CDxAudioOut;

namespace {

std::string Block(char fill) { return std::string(640, fill); }

class FakeWave {
 public:
  FakeWave() { SetEnvironmentVariableA("WARDVUE_SEAM_FAKE_WAVE_DIR", folder_.Path().c_str()); }
  ~FakeWave() { SetEnvironmentVariableA("WARDVUE_SEAM_FAKE_WAVE_DIR", nullptr); }
  std::string Played() const { return testing_support::ReadFileBytes(folder_.File("played.pcm")); }
  const testing_support::TempDir& Folder() const { return folder_; }

 private:
  testing_support::TempDir folder_;
};

TEST(Sound, RealDirectSoundStartsPlaysAndStops) {
  CDxAudioOut output;
  ASSERT_EQ(output.Start(), 1);
  EXPECT_EQ(output.Start(), 1);
  const std::string pcm = Block('\x10');
  EXPECT_EQ(output.Write(pcm.data(), 640), 0);  // muted from the start
  output.SetMute(0);
  EXPECT_EQ(output.Write(pcm.data(), 640), 1);
  EXPECT_EQ(output.Write(pcm.data(), 0), 0);
  output.Stop();
  EXPECT_FALSE(output.Running());
  EXPECT_EQ(output.Write(pcm.data(), 640), 0);

  // Capture may stay empty on a device without input; starting and stopping must not hang.
  CDxAudioInEx input(8);
  input.Start();
  input.Stop();
  EXPECT_FALSE(input.Running());
}

TEST(Sound, PlaybackSendsQueuedHalvesInOrderAndDropsABacklog) {
  FakeWave wave;
  CDxAudioOut output;
  ASSERT_EQ(output.Start(), 1);
  output.SetMute(0);
  for (char fill : {'a', 'b', 'c'}) ASSERT_EQ(output.Write(Block(fill).data(), 640), 1);
  ASSERT_TRUE(testing_support::WaitUntil([&] { return wave.Played().size() >= 3 * 640; }));
  EXPECT_EQ(wave.Played(), Block('a') + Block('b') + Block('c'));

  // More than a quarter of a second waiting: the whole backlog goes before the new block.
  for (int i = 0; i < 12; ++i) output.Write(Block('x').data(), 640);
  EXPECT_LE(output.Queued(), 7u * 640);
  // Muting empties the queue at once and unmuting does not bring it back.
  output.SetMute(1);
  EXPECT_EQ(output.Queued(), 0u);
  output.Stop();
}

TEST(Sound, CaptureRegroupsPiecesIntoNumberedBlocks) {
  FakeWave wave;  // nothing to capture: the reader's start finds no device to wait for
  CDxAudioInEx input(4);
  // Reading starts a stopped capture, which begins with an empty ring: start it first.
  ASSERT_EQ(input.Start(), 1);
  std::string captured;
  for (int i = 0; i < 6 * 640; ++i) captured += static_cast<char>(i * 7 + i / 640);
  // Odd pieces in capture order.
  size_t at = 0;
  for (size_t piece : {1u, 639u, 1000u, 333u, 1u, 1866u}) {
    input.CutBlocks(reinterpret_cast<const uint8_t*>(captured.data() + at), static_cast<uint32_t>(piece));
    at += piece;
  }
  ASSERT_EQ(at, captured.size());
  EXPECT_EQ(input.LastSequence(), 6u);

  uint8_t block[640];
  uint32_t sequence = 0;
  EXPECT_EQ(input.ReadBlock(block, 639, &sequence), 0);
  // A ring of 4: the reader that fell behind gets blocks 3 to 6.
  for (uint32_t expected = 3; expected <= 6; ++expected) {
    ASSERT_EQ(input.ReadBlock(block, 640, &sequence), 1);
    EXPECT_EQ(sequence, expected);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 640), captured.substr((expected - 1) * 640, 640));
  }
  EXPECT_EQ(input.ReadBlock(block, 640, &sequence), 0);
  input.Stop();
}

}  // namespace
