/*
 * Checks camera sound in both directions: packets given to the listener must come out as decoded
 * PCM, and captured sound must reach a sink as encoded packets. The fixture points the wave device
 * at files in a temporary folder, so sound can be compared sample by sample. Expected sound is
 * made with the same codec functions, so these tests prove order, completeness and the handling of
 * codec state rather than the codec's arithmetic. The last test uses the system's devices and
 * checks only return values, packet counts and on/off states.
 */
#include "CameraAudio.h"

#include <gtest/gtest.h>
#include <mmsystem.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "Adpcm.h"
#include "support/TempDir.h"

namespace {

using bseries::CCameraAudio;
using bseries::TalkPacket;
using testing_support::TempDir;
using testing_support::WaitUntil;

// Keeps a copy of each packet; the original is freed when SendTalkPacket returns. Both methods
// lock because tests poll Packets() while more packets may be arriving.
class CollectingSink : public bseries::TalkPacketSink {
 public:
  void SendTalkPacket(std::unique_ptr<TalkPacket> packet) override {
    std::lock_guard<std::mutex> hold(mutex_);
    packets_.push_back(*packet);
  }
  std::vector<TalkPacket> Packets() {
    std::lock_guard<std::mutex> hold(mutex_);
    return packets_;
  }

 private:
  std::mutex mutex_;
  std::vector<TalkPacket> packets_;
};

// A 300 Hz sine at 8000 samples a second fits exactly 12 times into a 320-sample buffer, so on its
// own it would make all buffers alike. The added steps of 0 to 300 repeat every 7 samples, and 320
// is no multiple of 7, so neighbouring buffers differ and a swapped or repeated one shows.
std::vector<int16_t> Tone(size_t samples) {
  std::vector<int16_t> tone(samples);
  for (size_t i = 0; i < samples; ++i)
    tone[i] = static_cast<int16_t>(6000 * std::sin(2 * 3.14159265 * 300 * i / 8000.0) + 50 * (i % 7));
  return tone;
}

// Sound goes to the fake wave device in a fresh folder for the test's duration.
class CameraAudioFakeDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { SetEnvironmentVariableA("WARDVUE_SEAM_FAKE_WAVE_DIR", folder_.Path().c_str()); }
  // The variable belongs to the whole process; left set, it would also send the sound card test
  // below to the fake device.
  void TearDown() override { SetEnvironmentVariableA("WARDVUE_SEAM_FAKE_WAVE_DIR", nullptr); }
  std::string Played() const { return testing_support::ReadFileBytes(folder_.File("played.pcm")); }

  TempDir folder_;
};

TEST_F(CameraAudioFakeDeviceTest, ListeningPlaysTheCamerasPacketsAsDecodedPcm) {
  std::vector<std::vector<uint8_t>> packets(12);
  std::vector<int16_t> expected;
  for (size_t p = 0; p < packets.size(); ++p) {
    for (size_t i = 0; i < 160; ++i) packets[p].push_back(static_cast<uint8_t>((p * 37 + i * 11) & 0xFF));
    std::vector<int16_t> pcm(320);
    // Each packet is decoded from a new state, so the expected sound carries nothing over from one
    // packet to the next, unlike the talk direction below.
    bseries::AdpcmState fresh;
    bseries::AdpcmDecode(packets[p].data(), 160, pcm.data(), fresh);
    expected.insert(expected.end(), pcm.begin(), pcm.end());
  }

  CCameraAudio audio;
  ASSERT_EQ(audio.StartListen(), 1);
  audio.SetPlayEnabled(0, true);
  for (size_t p = 0; p < packets.size(); ++p) audio.AddPacket(packets[p].data(), 160, 100 + 4 * static_cast<uint32_t>(p));

  // 12 packets of 320 samples make 3840 samples, or 7680 bytes. The wait accepts more than that,
  // and the exact comparison after the stop then catches any surplus.
  ASSERT_TRUE(WaitUntil([&] { return Played().size() >= expected.size() * 2; }));
  audio.StopListen();
  EXPECT_TRUE(audio.IsListenOff());
  const std::string played = Played();
  ASSERT_EQ(played.size(), expected.size() * 2);
  std::vector<int16_t> got(expected.size());
  std::memcpy(got.data(), played.data(), played.size());
  EXPECT_EQ(got, expected);
}

// Also when the sound input opens later than the talk start waits for it (a busy PC): the start
// is carried out once the input is open instead of being lost.
TEST_F(CameraAudioFakeDeviceTest, TalkingEncodesEachCapturedBufferWithStateCarriedOver) {
  const std::vector<int16_t> voice = Tone(3200);  // ten capture buffers
  ASSERT_TRUE(testing_support::WriteFileBytes(
      folder_.File("capture.pcm"), std::string(reinterpret_cast<const char*>(voice.data()), voice.size() * 2)));

  for (const bool late : {false, true}) {
    SCOPED_TRACE(late ? "input opens late" : "input opens at once");
    // The marker file stays in the folder once written, so the round without it has to come first.
    if (late) ASSERT_TRUE(testing_support::WriteFileBytes(folder_.File("input-opens-late"), ""));
    // Declared before audio and so destroyed after it: the pointer handed to StartTalk stays valid
    // for as long as audio exists.
    CollectingSink sink;
    CCameraAudio audio;
    ASSERT_TRUE(audio.StartTalk(&sink));
    EXPECT_FALSE(audio.IsTalkOff());
    ASSERT_TRUE(WaitUntil([&] { return sink.Packets().size() >= 10; }));
    audio.StopTalk();
    EXPECT_TRUE(audio.IsTalkOff());

    const std::vector<TalkPacket> packets = sink.Packets();
    ASSERT_EQ(packets.size(), 10u);
    // One encoder state serves all ten buffers of a round; a talk path that reset its state
    // between buffers would give other bytes from the second packet on.
    bseries::AdpcmState encoder;
    for (size_t i = 0; i < packets.size(); ++i) {
      SCOPED_TRACE(i);
      uint8_t expected[160];
      // 640 counts bytes: 320 samples of two bytes each, packed into 160 bytes at four bits a
      // sample.
      bseries::AdpcmEncode(&voice[i * 320], 640, expected, encoder);
      EXPECT_EQ(packets[i].serial, i);
      EXPECT_EQ(packets[i].length, 160u);
      EXPECT_EQ(packets[i].format, 0);
      EXPECT_EQ(std::memcmp(packets[i].data, expected, 160), 0);
    }
  }
}

TEST_F(CameraAudioFakeDeviceTest, ListenFailsAtOnceWhenTheSoundOutputWillNotOpen) {
  ASSERT_TRUE(testing_support::WriteFileBytes(folder_.File("no-output"), ""));
  CCameraAudio audio;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(audio.StartListen(), -2);
  // The limit lies below the listener's 3 s wait for the output, so a failure that is noticed only
  // when that wait runs out does not pass.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  EXPECT_TRUE(audio.IsListenOff());
}

TEST(TalkPacketTest, WirePacketCarriesTheFieldsAtTheirOffsets) {
  TalkPacket packet;
  packet.tick = 0x11223344;
  packet.serial = 7;
  packet.time = 0x5F000001;
  for (int i = 0; i < 160; ++i) packet.data[i] = static_cast<uint8_t>(i);
  const std::vector<uint8_t> wire = bseries::BuildTalkWirePacket(packet);
  ASSERT_EQ(wire.size(), 200u);
  // Reads four bytes, lowest first. The tick 0x11223344 has four different bytes, so a wrong byte
  // order cannot go unnoticed.
  auto u32 = [&](size_t at) { return wire[at] | wire[at + 1] << 8 | wire[at + 2] << 16 | uint32_t(wire[at + 3]) << 24; };
  EXPECT_EQ(std::string(wire.begin(), wire.begin() + 4), "MO_V");
  EXPECT_EQ(wire[4] | wire[5] << 8, 3);
  // The length at offset 15 counts what follows the first 23 bytes: 200 - 23 = 177, which is 17
  // bytes of fields and 160 of sound.
  EXPECT_EQ(u32(15), 177u);
  EXPECT_EQ(u32(23), 0x11223344u);
  EXPECT_EQ(u32(27), 7u);
  EXPECT_EQ(u32(31), 0x5F000001u);
  EXPECT_EQ(wire[35], 0);
  EXPECT_EQ(u32(36), 160u);
  EXPECT_EQ(std::memcmp(&wire[40], packet.data, 160), 0);
  // These offsets are the gaps between the fields checked above and must go out as zeros.
  for (size_t at : {6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 19u, 20u, 21u, 22u}) EXPECT_EQ(wire[at], 0) << at;
}

// The real waveOut and waveIn on the machine's (null) sound device.
TEST(CameraAudioSoundCardTest, ListenAndTalkRunOnTheSystemsDevices) {
  // The first sound call of a process loads the audio driver, which can take seconds on a busy
  // machine; the listener's 3 s wait is meant for opening the output, not for that.
  ASSERT_GT(waveOutGetNumDevs(), 0u);
  CollectingSink sink;
  CCameraAudio audio;
  ASSERT_EQ(audio.StartListen(), 1);
  audio.SetPlayEnabled(0, true);
  std::vector<uint8_t> packet(160, 0x35);
  for (uint32_t i = 0; i < 16; ++i) audio.AddPacket(packet.data(), packet.size(), 10 + 4 * i);
  ASSERT_TRUE(audio.StartTalk(&sink));
  EXPECT_TRUE(WaitUntil([&] { return sink.Packets().size() >= 3; }));
  audio.StopTalk();
  EXPECT_FALSE(audio.IsListenOff()) << "stopping talk leaves listening on";
  audio.StopListen();
  EXPECT_TRUE(audio.IsListenOff());
  EXPECT_TRUE(audio.IsTalkOff());
}

}  // namespace
