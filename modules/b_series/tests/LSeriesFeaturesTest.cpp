// The L-series build's sound, settings, search and recording through Switchyard with the fake L
// camera: listening on the sound stream, talk packets on the live stream, the L cameras' CGI
// requests and replies, LAN search and network settings on the search port, and AVI files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Adpcm.h"
#include "AviFacts.h"
#include "LRoadFixture.h"
#include "b_camera/CameraWire.h"
#include "l_camera/LSearchResponder.h"
#include "support/TestWindow.h"

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testing_support::TestWindow;
using testing_support::WaitUntil;

namespace {

// ADPCM holds a sample in four bits: 512 bytes are 1024 samples, which take 2048 bytes as 16-bit
// PCM.
constexpr size_t kPacketAdpcm = 512;
constexpr size_t kPacketPcm = 2048;
// A capture of 1024 bytes is 512 samples, or 256 bytes once encoded. With the 32 bytes in front of
// them that makes 288 on the wire.
constexpr size_t kTalkCapture = 1024;
constexpr size_t kTalkWire = 288;

class LFeatures : public LRoad {
 protected:
  // The variables belong to the process, not to the fixture, so they are removed here. Passing
  // null deletes a variable, and this does no harm to a case that never set it.
  void TearDown() override {
    for (const char* seam : {"WARDVUE_SEAM_FAKE_WAVE_DIR", "WARDVUE_SEAM_MSGBOX_LOG", "WARDVUE_SEAM_SEARCH_DESTINATION"})
      SetEnvironmentVariableA(seam, nullptr);
    LRoad::TearDown();
  }
  // Both sound tests call this before StartLive. The fake device then reads capture.pcm and writes
  // played.pcm in this directory.
  void UseFakeWaveDevice() { SetEnvironmentVariableA("WARDVUE_SEAM_FAKE_WAVE_DIR", wave_.Path().c_str()); }
  // Reads, changes and writes back the settings, so a test names just the fields it cares about
  // and the camera keeps the others.
  void Change(const std::function<void(fakes::CameraSettings&)>& change) {
    fakes::CameraSettings settings = camera_.Settings();
    change(settings);
    camera_.SetSettings(settings);
  }
  size_t CountRequests(const std::string& start) {
    size_t count = 0;
    // Adds 1 for a request that begins with the given text. A request shorter than that text does
    // not compare equal and is not counted.
    for (const std::string& request : camera_.HttpRequests()) count += request.compare(0, start.size(), start) == 0;
    return count;
  }
  testing_support::TempDir wave_;
};

}  // namespace

TEST_F(LFeatures, ListeningOpensTheSoundStreamOnceAndPlaysEachPacketDecodedAfresh) {
  UseFakeWaveDevice();
  TestWindow window(320, 240);
  const LoginHandle handle = StartLive(window.Handle());

  // Qiv_SetMute returns 0 on success, unlike the calls here that return 1. A last argument of 1
  // turns listening on and 0 turns it off.
  ASSERT_EQ(Qiv_SetMute(handle, 0, 1), 0);
  ASSERT_EQ(Qiv_SetMute(handle, 0, 1), 0) << "already listening";
  ASSERT_TRUE(WaitUntil([&] { return camera_.OpenStreams(fakes::Channel::kSound) == 1; }));
  // The live and sound streams come on connections of their own, so the camera may read the
  // live stream's request after the sound stream's.
  const std::vector<std::string> requests = camera_.HttpRequests();
  const auto sound = std::find_if(requests.begin(), requests.end(), [](const std::string& request) {
    return request.compare(0, 20, "GET /audiostream.cgi") == 0;
  });
  ASSERT_NE(sound, requests.end());
  // This request has no HTTP version after the query, unlike the camera_control requests.
  EXPECT_EQ(*sound, "GET /audiostream.cgi?user=admin&pwd=secret&streamid=1\r\n\r\n");
  EXPECT_EQ(CountRequests("GET /audiostream.cgi"), 1u);

  std::vector<std::string> packets;
  std::vector<int16_t> expected;
  // The bytes step by 7 within a packet and the start moves by 31 from one packet to the next, so
  // no two of the 16 are alike and a lost, repeated or swapped packet shows. The decoder state is
  // made inside the loop: one carried over from the packet before would give other samples.
  for (int p = 0; p < 16; ++p) {
    std::string packet(kPacketAdpcm, '\0');
    for (size_t i = 0; i < kPacketAdpcm; ++i) packet[i] = static_cast<char>((p * 31 + i * 7) & 0xFF);
    packets.push_back(packet);
    int16_t pcm[kPacketPcm / 2];
    bseries::AdpcmState fresh;
    bseries::AdpcmDecode(reinterpret_cast<const uint8_t*>(packet.data()), kPacketAdpcm, pcm, fresh);
    expected.insert(expected.end(), pcm, pcm + kPacketPcm / 2);
  }
  // The packets are handed over only now that the sound stream is open, so the first one has a
  // listener.
  camera_.SetAudioPackets(packets, 1000, false);

  const std::string playedFile = wave_.File("played.pcm");
  // The wait ends once enough has been played, and the exact size is checked afterwards, so added
  // silence or a packet played twice fails. The 16 packets come to 16 * 2048 = 32768 bytes.
  ASSERT_TRUE(WaitUntil([&] { return testing_support::ReadFileBytes(playedFile).size() >= expected.size() * 2; }));
  const std::string played = testing_support::ReadFileBytes(playedFile);
  ASSERT_EQ(played.size(), expected.size() * 2);
  EXPECT_EQ(std::memcmp(played.data(), expected.data(), played.size()), 0);

  // Off needs nothing on the wire; the sound stream stays open until live video stops.
  ASSERT_EQ(Qiv_SetMute(handle, 0, 0), 0);
  EXPECT_EQ(camera_.OpenStreams(fakes::Channel::kSound), 1);
  ASSERT_EQ(Qiv_SetMute(handle, 0, 1), 0);
  EXPECT_TRUE(WaitUntil([&] { return CountRequests("GET /audiostream.cgi") == 2; }))
      << "listening again asks for the sound again";
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}

TEST_F(LFeatures, TheOperatorsVoiceGoesOutOnTheLiveStreamInFreshlyEncodedPackets) {
  UseFakeWaveDevice();
  // This is 5120 samples, exactly ten captures of 512. A sine wave makes neighbouring blocks
  // differ, so a packet built from the wrong block is noticed.
  std::vector<int16_t> voice(10 * kTalkCapture / 2);
  for (size_t i = 0; i < voice.size(); ++i) voice[i] = static_cast<int16_t>(9000 * std::sin(i * 0.17));
  ASSERT_TRUE(testing_support::WriteFileBytes(wave_.File("capture.pcm"),
                                              std::string(reinterpret_cast<char*>(voice.data()), voice.size() * 2)));
  TestWindow window(320, 240);
  const LoginHandle handle = StartLive(window.Handle());
  // Talk packets travel on the live stream, so it has to be open first. Waiting also puts its
  // request into the count taken next, which leaves talking as the only thing that could raise it.
  ASSERT_TRUE(WaitUntil([&] { return camera_.OpenStreams(fakes::Channel::kVideo) == 1; }));
  const size_t requests = camera_.HttpRequests().size();

  ASSERT_EQ(Qiv_StartVoiceCom(handle, 0, nullptr, nullptr), 1);
  ASSERT_TRUE(WaitUntil([&] { return camera_.TalkPackets().size() >= 10; }));
  ASSERT_EQ(Qiv_StopVoiceCom(handle), 1);
  EXPECT_EQ(camera_.HttpRequests().size(), requests) << "talking asks the camera nothing";

  const std::vector<std::string> packets = camera_.TalkPackets();
  // The capture file holds ten blocks, so an eleventh packet would be sound that nobody recorded.
  ASSERT_EQ(packets.size(), 10u);
  for (size_t i = 0; i < packets.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string& packet = packets[i];
    ASSERT_EQ(packet.size(), kTalkWire);
    // The 32 bytes before the sound have an 8 at byte 4, a 1 at byte 5 and the length of the
    // sound, 256, at byte 16. Bytes 0 to 3 and 6 to 15 must be zero.
    EXPECT_EQ(packet[4], 8);
    EXPECT_EQ(packet[5], 1);
    EXPECT_EQ(fakes::wire::ReadU32(packet, 16), 256u);
    EXPECT_EQ(packet.substr(0, 4), std::string(4, '\0'));
    EXPECT_EQ(packet.substr(6, 10), std::string(10, '\0'));
    // Packet i covers the 512 samples from i * 512, so packet 1 starts at sample 512. Encoding
    // begins from a fresh state, which lets the camera decode a packet without the ones before it.
    uint8_t adpcm[256];
    bseries::AdpcmState fresh;
    bseries::AdpcmEncode(&voice[i * kTalkCapture / 2], kTalkCapture, adpcm, fresh);
    EXPECT_EQ(std::memcmp(packet.data() + 32, adpcm, sizeof adpcm), 0);
  }
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}

// Contrast 77 and resolution "16" come back as the same numbers. The B-series test scales contrast
// up to 255 and turns "16" into index 3, so the two builds must not share these conversions.
TEST_F(LFeatures, PictureSettingsUseTheLKeysAndTheCamerasOwnScale) {
  Change([](fakes::CameraSettings& s) {
    s.brightness = 140;
    s.contrast = 77;
    s.resolution = "16";
  });
  TestWindow window(320, 240);
  const LoginHandle handle = StartLive(window.Handle());

  VideoColorConfig colour{};
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_VIDEO_COLOR, &colour, sizeof colour), 1);
  EXPECT_EQ(colour.brightness, 140);
  EXPECT_EQ(colour.contrast, 77);
  StreamResolutionConfig resolution{};
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_STREAM_RESOLUTION, &resolution, sizeof resolution), 1);
  EXPECT_EQ(resolution.resolution, 16);

  // The record still holds the brightness just read, so contrast is the value that changes, and it
  // goes out as 200 without scaling.
  colour.contrast = 200;
  ASSERT_EQ(Qiv_SetConfig(handle, CFG_VIDEO_COLOR, &colour, sizeof colour), 1);
  EXPECT_EQ(camera_.HttpRequests().back(), "GET /camera_control.cgi?param=2&value=200&user=admin&pwd=secret HTTP/1.1\r\n\r\n");
  EXPECT_EQ(camera_.Settings().contrast, 200);

  DeviceIdentity identity{};
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_DEVICE_IDENTITY, &identity, sizeof identity), 1);
  EXPECT_STREQ(identity.brand, "wardcams");
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}

TEST_F(LFeatures, AlarmWifiAndFactoryRequestsAreTheLCamerasOwn) {
  const std::string box = dir_.File("boxes.txt");
  // Diverts message boxes to a file, which lets the test read what the operator would be shown.
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", box.c_str());
  TestWindow window(320, 240);
  const LoginHandle handle = StartLive(window.Handle());

  // The four ones are the two armed switches, the sensitivity and the I/O link. The rest of the
  // long query does not come from this record, so the test checks its start and its end.
  AlarmConfig alarm{1, 1, 1, 1};
  ASSERT_EQ(Qiv_SetConfig(handle, CFG_ALARM, &alarm, sizeof alarm), 1);
  const std::string alarmRequest = camera_.HttpRequests().back();
  EXPECT_THAT(alarmRequest, StartsWith("GET /set_alarm.cgi?loginuse=admin&loginpas=secret&motion_armed=1&input_armed=1"
                                       "&motion_sensitivity=1&iolinkage=1&mail=0&"));
  EXPECT_THAT(alarmRequest, HasSubstr("&schedule_sat_2=-1&preset=0 HTTP/1.1\r\n\r\n"));
  EXPECT_THAT(alarmRequest, Not(HasSubstr("sounddetect")));
  EXPECT_EQ(camera_.Settings().motionArmed + camera_.Settings().inputArmed + camera_.Settings().ioLinkage, 3);

  // The second network has an empty name and no mode line, and the spaces before the equals signs
  // vary, so the parser has to cope with both.
  Change([](fakes::CameraSettings& s) {
    s.wifiScanResult =
        "var ap_number=3;\r\nvar ap_ssid[0] =\"home\";\r\nvar ap_mode[0]=1;\r\nvar ap_ssid[1] =\"\";\r\n"
        "var ap_ssid[2] =\"cafe\";\r\nvar ap_mode[2]=0;\r\n";
  });
  WifiScanResult scan;
  // The zero fill gives a known state to the entry that must be left alone.
  std::memset(&scan, 0, sizeof scan);
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_WIFI, &scan, sizeof scan), 1);
  EXPECT_STREQ(scan.entries[0].bssid, "home");
  EXPECT_STREQ(scan.entries[0].ssid, "home");
  EXPECT_EQ(scan.entries[0].mode, 1);
  // The count is the camera's ap_number, 3, and includes the network without a name. Entries keep
  // the camera's own index, so "cafe" is at 2 and does not move up.
  EXPECT_EQ(scan.entries[0].accessPointCount, 3);
  EXPECT_EQ(scan.entries[1].accessPointCount, 0) << "an empty SSID leaves its entry alone";
  EXPECT_STREQ(scan.entries[2].ssid, "cafe");

  FactoryConfig factory{};
  ASSERT_EQ(Qiv_GetConfig(handle, CFG_FACTORY, &factory, sizeof factory), 1);
  EXPECT_EQ(camera_.HttpRequests().back(), "GET /get_tiborv.cgi?user=admin&pwd=secret\r\n\r\n");
  EXPECT_STREQ(factory.productId, "PID-7");
  EXPECT_STREQ(factory.serialNumber, "SN-123");
  EXPECT_STREQ(factory.macAddress, "00:11:22:33:44:55");
  EXPECT_STREQ(factory.modelId, "wardcams") << "double quotes are not part of a value";
  EXPECT_EQ(factory.ddnsInterval, 3600) << "the L cameras' interval is the record's";

  // The write sends the record's other fields too, such as the product id and serial number, so
  // the record is read first and then changed. Writing a zeroed record would not carry the values
  // the camera has.
  factory.ddnsInterval = 36;
  std::strcpy(factory.ddnsPassword, "dyn-secret");
  ASSERT_EQ(Qiv_SetConfig(handle, CFG_FACTORY, &factory, sizeof factory), 1);
  const std::string write = camera_.HttpRequests().back();
  EXPECT_THAT(write, StartsWith("GET /set_tiborv_factory_params.cgi?user=admin&pwd=secret&pid=PID-7&sn=SN-123&"));
  EXPECT_THAT(write, HasSubstr("&zk_ddns_interval=36&"));
  // The password is the last field, and a space comes before the line end where other requests
  // have the HTTP version.
  EXPECT_THAT(write, HasSubstr("&zk_ddns_pwd=dyn-secret \r\n\r\n"));
  EXPECT_EQ(camera_.Settings().factory.at("zk_ddns_interval"), "36");

  // A write the camera does not confirm is shown to the operator, without any password.
  Change([](fakes::CameraSettings& s) { s.factoryWriteAnswer = "failed"; });
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_FACTORY, &factory, sizeof factory), 0);
  const std::string shown = testing_support::ReadFileBytes(box);
  EXPECT_THAT(shown, HasSubstr("set_tiborv_factory_params.cgi"));
  // "secret" is also the end of "dyn-secret", so this one check covers both the login password and
  // the DDNS password.
  EXPECT_THAT(shown, Not(HasSubstr("secret")));

  // The reset takes no record, so null with size 0 is valid for this type.
  ASSERT_EQ(Qiv_SetConfig(handle, CFG_FACTORY_RESET, nullptr, 0), 1);
  EXPECT_EQ(camera_.HttpRequests().back(),
            "GET /restore_factory.cgi?loginuse=admin&loginpas=secret&next_url=rebootme.htm HTTP/1.1\r\n\r\n");
  EXPECT_EQ(camera_.Settings().factoryResets, 1);
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}

namespace {

// The search callback is a plain function registered with a null user pointer, so its results go
// into globals. The mutex is needed because the test polls the list while the search may still be
// adding to it.
std::mutex g_foundMutex;
std::vector<std::vector<std::string>> g_found;

// Copies the texts out during the call, so nothing here points into the block afterwards. A result
// is 13 strings: the letter, eleven items and the flag. The flag is one byte, written as a number
// so that 3 appears as "3" and not as a control character.
void __stdcall OnFound(char letter, void* block, void*) {
  const auto* search = static_cast<const DeviceSearchBlock*>(block);
  std::vector<std::string> texts{std::string(1, letter)};
  for (int i = 0; i < 11; ++i) texts.push_back(search->items[i]);
  texts.push_back(std::to_string(static_cast<uint8_t>(search->items[DeviceSearchBlock::kFlag][0])));
  std::lock_guard<std::mutex> hold(g_foundMutex);
  g_found.push_back(texts);
}

}  // namespace

TEST_F(LFeatures, SearchReportsEachCameraOnceInARowAndNetworkSettingsFollowTheCamerasAnswer) {
  fakes::LSearchResponder responder("127.0.0.1", 0);
  ASSERT_TRUE(responder.Ok());
  // The destination has to be set before the search starts, or the probe would not go to the fake.
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", responder.Destination().c_str());
  fakes::LSearchResponder::Answer porch;
  porch.flag = 3;
  fakes::LSearchResponder::Answer hall;
  hall.address = "192.168.1.51";
  hall.name = "hall";
  // The porch camera answers twice in a row, then again after the hall camera.
  for (const auto* answer : {&porch, &porch, &hall, &porch}) responder.AddAnswer(*answer);

  ASSERT_EQ(Qiv_SetSearchCallBack('L', &OnFound, nullptr), 1);
  ASSERT_EQ(Qiv_SearchDevice('L'), 1);
  ASSERT_TRUE(WaitUntil([] {
    std::lock_guard<std::mutex> hold(g_foundMutex);
    return g_found.size() >= 3;
  }));
  const std::vector<uint8_t> probe{0x44, 0x48, 0x01, 0x01};
  EXPECT_EQ(responder.Received().at(0).bytes, probe);
  {
    std::lock_guard<std::mutex> hold(g_foundMutex);
    // Four answers give three results: the second porch answer equals the one just before it and
    // is dropped, while the last follows hall and is reported again. An answer is compared with
    // its predecessor, not with all that came earlier.
    ASSERT_EQ(g_found.size(), 3u);
    const std::vector<std::string> expected{"L",       "porch",       "001a2b3c4d5e", "192.168.1.50",
                                            "81",      "",            "",             "sysver-1",
                                            "appver-2", "255.255.255.0", "192.168.1.1", "192.168.1.1",
                                            "3"};
    EXPECT_EQ(g_found[0], expected);
    EXPECT_EQ(g_found[1][1], "hall");
    EXPECT_EQ(g_found[2][1], "porch");
  }

  NetworkConfig config{};
  std::strcpy(config.address, "192.168.1.60");
  std::strcpy(config.mask, "255.255.255.0");
  // The search reported this MAC in lower case, and the settings must accept it in upper case as
  // well.
  std::strcpy(config.deviceId, "001A2B3C4D5E");
  std::strcpy(config.account, "admin");
  std::strcpy(config.password, "secret");
  config.httpPort = 8081;
  // The answer is set up before the call, because the result of an L-series network write depends
  // on what the camera replies.
  responder.SetSettingsAnswers({fakes::LSearchResponder::SettingsAnswer(0x8000)});
  const LoginHandle handle = LogIn();
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_NETWORK, &config, sizeof config), 1);
  const std::vector<fakes::SearchResponder::Datagram> received = responder.Received();
  // The packet is 324 bytes long and carries the address as text from byte 4. Making a string from
  // that position stops at the first NUL.
  ASSERT_EQ(received.back().bytes.size(), 324u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&received.back().bytes[4])), "192.168.1.60");

  // An id that is not a MAC is refused before anything is sent, so the number of datagrams stays
  // as it was.
  std::strcpy(config.deviceId, "CAM-0042");
  EXPECT_EQ(Qiv_SetConfig(handle, CFG_NETWORK, &config, sizeof config), 0) << "an L camera is named by its MAC";
  EXPECT_EQ(responder.Received().size(), received.size());
}

TEST_F(LFeatures, ARecordingHoldsThePicturesAndTheSoundInChunksOfTwoKilobytes) {
  fakes::FrameStyle style;
  style.width = 320;
  style.height = 240;
  style.barWidth = 16;
  camera_.SetFrameStyle(style);
  TestWindow window(320, 240);
  const LoginHandle handle = StartLive(window.Handle());
  ASSERT_EQ(Qiv_SetMute(handle, 0, 1), 0);
  // The second packet is short on purpose: 300 bytes decode to 1200 bytes of PCM, and 848 bytes of
  // silence fill it up to 2048.
  camera_.SetAudioPackets({std::string(kPacketAdpcm, '\x21'), std::string(300, '\x12')}, 100, true);
  // Recording starts once both sound and pictures are arriving, so the file has both from its
  // beginning.
  ASSERT_TRUE(WaitUntil([&] { return camera_.AudioPacketsSent() > 2; }));
  ASSERT_TRUE(program_->WaitForPicture(handle, dir_.File("first.jpg")));

  // The caller asks for yard.asf, but the recording is found under yard.avi. The path is passed as
  // a writable buffer because the call does not take a const pointer.
  std::string path = dir_.File("yard.asf");
  ASSERT_EQ(Qiv_StartRecord(handle, &path[0], 0, 0, 2), 1);
  ASSERT_TRUE(log_.WaitForCount(DEV_EVENT_RECORD_DONE, 1, 30000));
  const AviFacts facts = ReadAviFacts(dir_.File("yard.avi"));
  ASSERT_TRUE(facts.ok);
  EXPECT_EQ(facts.width, 320);
  EXPECT_GE(facts.videoChunks, 15u);
  // Five seconds of pictures at the rate the module took them in.
  EXPECT_GE(facts.videoChunks / facts.Fps(), 3.5);
  EXPECT_LE(facts.videoChunks / facts.Fps(), 7.0);
  ASSERT_GT(facts.audioChunks, 10u);
  // Whole chunks are what keeps this equal: an unpadded 1200-byte chunk would make the total
  // smaller than the count times 2048.
  EXPECT_EQ(facts.audioBytes, facts.audioChunks * kPacketPcm) << "a short packet is padded with silence";
  EXPECT_EQ(Qiv_StopRealPlay(handle), 1);
}
