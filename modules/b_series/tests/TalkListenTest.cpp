// Listening and talking through Switchyard: the camera's ADPCM sound reaching the wave device
// as PCM, and the operator's captured voice reaching the camera as 200-byte talk packets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Adpcm.h"
#include "LiveRoadFixture.h"
#include "b_camera/CameraWire.h"
#include "support/TestWindow.h"

using testing_support::TestWindow;
using testing_support::WaitUntil;

namespace {

constexpr uint16_t kListenOn = 8, kListenOff = 10, kTalkOn = 11, kTalkOff = 13;

size_t CountOp(const std::vector<uint16_t>& ops, uint16_t op) {
  size_t count = 0;
  for (uint16_t each : ops) count += each == op;
  return count;
}

// The protocol clock at its real pace: nothing here waits for protocol time, and a scaled read
// wait of one second lets a busy machine's late reads start reconnects that cut the talk short.
class TalkListen : public LiveRoad {
 protected:
  TalkListen() : LiveRoad(1) {}
  void UseFakeWaveDevice() { SetEnvironmentVariableA("WARDVUE_SEAM_FAKE_WAVE_DIR", wave_.Path().c_str()); }
  void TearDown() override {
    SetEnvironmentVariableA("WARDVUE_SEAM_FAKE_WAVE_DIR", nullptr);
    LiveRoad::TearDown();
  }
  testing_support::TempDir wave_;
};

}  // namespace

TEST_F(TalkListen, TheCamerasSoundIsPlayedAsDecodedPcm) {
  UseFakeWaveDevice();
  TestWindow window(320, 240);
  const LoginHandle handle = StartLive(camera_, window.Handle());

  EXPECT_EQ(Qiv_SetMute(handle, 1, 1), -2) << "only channel 0";
  EXPECT_EQ(CountOp(camera_.CommandOps(), kListenOn), 0u);
  ASSERT_EQ(Qiv_SetMute(handle, 0, 1), 0);
  EXPECT_EQ(CountOp(camera_.CommandOps(), kListenOn), 1u);

  std::vector<std::string> packets;
  std::vector<int16_t> expected;
  for (int p = 0; p < 12; ++p) {
    std::string packet(160, '\0');
    for (int i = 0; i < 160; ++i) packet[i] = static_cast<char>((p * 29 + i * 13) & 0xFF);
    packets.push_back(packet);
    int16_t pcm[320];
    bseries::AdpcmState fresh;
    bseries::AdpcmDecode(reinterpret_cast<const uint8_t*>(packet.data()), 160, pcm, fresh);
    expected.insert(expected.end(), pcm, pcm + 320);
  }
  camera_.SetAudioPackets(packets, 1000, false);

  const std::string playedFile = wave_.File("played.pcm");
  ASSERT_TRUE(WaitUntil([&] { return testing_support::ReadFileBytes(playedFile).size() >= expected.size() * 2; }));
  const std::string played = testing_support::ReadFileBytes(playedFile);
  ASSERT_EQ(played.size(), expected.size() * 2);
  EXPECT_EQ(std::memcmp(played.data(), expected.data(), played.size()), 0);

  ASSERT_EQ(Qiv_SetMute(handle, 0, 0), 0);
  EXPECT_TRUE(WaitUntil([&] { return CountOp(camera_.CommandOps(), kListenOff) == 1; }));
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}

TEST_F(TalkListen, TheOperatorsVoiceReachesTheCameraAsTalkPackets) {
  UseFakeWaveDevice();
  std::vector<int16_t> voice(3200);
  for (size_t i = 0; i < voice.size(); ++i) voice[i] = static_cast<int16_t>(7000 * std::sin(i * 0.21));
  ASSERT_TRUE(testing_support::WriteFileBytes(wave_.File("capture.pcm"),
                                              std::string(reinterpret_cast<char*>(voice.data()), voice.size() * 2)));
  TestWindow window(320, 240);
  const LoginHandle handle = StartLive(camera_, window.Handle());

  EXPECT_EQ(Qiv_StopVoiceCom(handle), 1) << "not talking";
  ASSERT_EQ(Qiv_StartVoiceCom(handle, 0, nullptr, nullptr), 1);
  EXPECT_EQ(CountOp(camera_.CommandOps(), kTalkOn), 1u);
  // A talk cut short by a new video connection (the packets ride on it) shows in the opens.
  ASSERT_TRUE(WaitUntil([&] { return camera_.TalkPackets().size() >= 10; }))
      << camera_.TalkPackets().size() << " talk packets; video opened " << camera_.VideoOpens()
      << " times; talk switched on " << CountOp(camera_.CommandOps(), kTalkOn) << " times";
  ASSERT_EQ(Qiv_StopVoiceCom(handle), 1);
  // Switching off waits for no answer: the camera reads it when it arrives.
  EXPECT_TRUE(WaitUntil([&] { return CountOp(camera_.CommandOps(), kTalkOff) == 1; }));

  const std::vector<std::string> packets = camera_.TalkPackets();
  ASSERT_EQ(packets.size(), 10u);
  bseries::AdpcmState encoder;
  for (size_t i = 0; i < packets.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string& packet = packets[i];
    ASSERT_EQ(packet.size(), 200u);
    EXPECT_EQ(packet.substr(0, 4), "MO_V");
    EXPECT_EQ(fakes::wire::ReadU16(packet, 4), 3);
    EXPECT_EQ(fakes::wire::ReadU32(packet, 15), 177u);
    EXPECT_EQ(fakes::wire::ReadU32(packet, 27), i) << "serial number";
    EXPECT_EQ(packet[35], 0);
    EXPECT_EQ(fakes::wire::ReadU32(packet, 36), 160u);
    uint8_t adpcm[160];
    bseries::AdpcmEncode(&voice[i * 320], 640, adpcm, encoder);
    EXPECT_EQ(std::memcmp(packet.data() + 40, adpcm, 160), 0);
  }
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}

// The system's own waveOut and waveIn (Wine's null sound device here).
TEST_F(TalkListen, TalkAndListenRunOnTheSystemsSoundDevices) {
  TestWindow window(320, 240);
  const LoginHandle handle = StartLive(camera_, window.Handle());
  camera_.SetAudioPackets({std::string(160, '\x35'), std::string(160, '\x53')}, 10, true);
  ASSERT_EQ(Qiv_SetMute(handle, 0, 1), 0);
  ASSERT_EQ(Qiv_StartVoiceCom(handle, 0, nullptr, nullptr), 1);
  EXPECT_TRUE(WaitUntil([&] { return camera_.TalkPackets().size() >= 3 && camera_.AudioPacketsSent() >= 20; }));
  EXPECT_EQ(Qiv_StopVoiceCom(handle), 1);
  EXPECT_EQ(Qiv_SetMute(handle, 0, 0), 0);
  for (const std::string& packet : camera_.TalkPackets()) EXPECT_EQ(packet.size(), 200u);
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}
