// Parts of the L-series build on their own: the streams' packet assembly, the login reply rule,
// the search and network-settings datagrams with the camera's answer, the DirectDraw probe that
// gates Init and the DirectDraw objects of a live start, and the sound blocks' sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Adpcm.h"
#include "AudioBlockAssembler.h"
#include "DDJpgVideo.h"
#include "HttpCameraModule.h"
#include "HttpCameraSearch.h"
#include "HttpDeviceContext.h"
#include "HttpStreamPackets.h"
#include "LibraryState.h"
#include "LoginProbe.h"
#include "NetworkSettingsPacket.h"
#include "SearchPackets.h"
#include "b_camera/FramePainter.h"
#include "l_camera/LSearchResponder.h"
#include "l_camera/LStreamWire.h"
#include "support/TestWindow.h"

using bseries::StreamPacketAssembler;
using testing_support::TestWindow;

// A build for another series letter stops here at compile time, before it can run and fail on
// packet layouts and sizes that belong to L.
static_assert(bseries::kSeriesLetter == 'L', "these tests exercise the L build");

namespace {

struct Seen {
  uint8_t type;
  std::string data;
};

// Runs one Parse and collects what it hands on, in order. The data is copied into a string, so a
// test can look at it after the assembler's buffer has changed. What Parse holds back is seen
// through Buffered().
std::vector<Seen> ParseAll(StreamPacketAssembler& assembler) {
  std::vector<Seen> seen;
  assembler.Parse([&](const uint8_t* header, const uint8_t* data, size_t length) {
    seen.push_back({bseries::StreamPacketType(header), std::string(reinterpret_cast<const char*>(data), length)});
  });
  return seen;
}

// The result is the assembler's own: false means that the read was not kept.
bool Append(StreamPacketAssembler& assembler, const std::string& bytes) {
  return assembler.Append(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(LStreamPackets, WholePacketsAreHandedOnAndPartsWaitForTheRest) {
  StreamPacketAssembler assembler(4096, StreamPacketAssembler::WhenFull::kDropRead);
  const std::string picture = fakes::lwire::Packet(3, std::string(300, 'j'));
  const std::string motion = fakes::lwire::Packet(32, "");
  ASSERT_TRUE(Append(assembler, picture.substr(0, 20)));
  EXPECT_TRUE(ParseAll(assembler).empty()) << "not even a whole header";
  ASSERT_TRUE(Append(assembler, picture.substr(20, 200)));
  EXPECT_TRUE(ParseAll(assembler).empty()) << "the data is not whole";
  // One read now completes the picture, carries a whole motion packet with no data and begins a
  // third packet. One Parse must hand on the first two and keep the 40 bytes of the third.
  ASSERT_TRUE(Append(assembler, picture.substr(220) + motion + picture.substr(0, 40)));
  const std::vector<Seen> seen = ParseAll(assembler);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].type, 3);
  EXPECT_EQ(seen[0].data, std::string(300, 'j'));
  EXPECT_EQ(seen[1].type, 32);
  EXPECT_EQ(seen[1].data, "");
  EXPECT_EQ(assembler.Buffered(), 40u);
}

// A stalled buffer is cleared only by overflow, and the two modes differ in what becomes of the
// read that overflows: kDropRead loses it along with the buffer, kEmptyFirst keeps it.
TEST(LStreamPackets, ANegativeLengthStallsUntilTheBufferOverflows) {
  StreamPacketAssembler live(256, StreamPacketAssembler::WhenFull::kDropRead);
  std::string bad = fakes::lwire::Packet(3, std::string(10, 'x'));
  // Byte 19 is the top byte of the little-endian length, so 10 becomes 0x8000000A, which is
  // negative as a signed 32-bit number.
  bad[19] = '\x80';  // length -2147483638
  // A good packet follows the bad one in the same read. It is not reached, because the assembler
  // does not skip ahead to look for the next header.
  ASSERT_TRUE(Append(live, bad + fakes::lwire::Packet(3, "next")));
  EXPECT_TRUE(ParseAll(live).empty());
  EXPECT_FALSE(Append(live, std::string(200, 'y'))) << "a read that does not fit is dropped";
  EXPECT_EQ(live.Buffered(), 0u);
  // With the buffer empty, the stream is in step again as soon as a read starts at a packet's
  // beginning.
  ASSERT_TRUE(Append(live, fakes::lwire::Packet(3, "after")));
  ASSERT_EQ(ParseAll(live).size(), 1u);

  StreamPacketAssembler sound(256, StreamPacketAssembler::WhenFull::kEmptyFirst);
  ASSERT_TRUE(Append(sound, bad));
  // The bad packet is at least 30 bytes long, and 30 + 230 is more than 256, so this read cannot
  // fit beside it. Append still returns true, because the old bytes made room.
  ASSERT_TRUE(Append(sound, std::string(230, 'y')));
  EXPECT_EQ(sound.Buffered(), 230u) << "the buffer was emptied first, then the read kept";
}

TEST(LStreamPackets, SoundHeadersPassTheirFieldsOn) {
  // Every byte of the three numbers is different, so a swapped field or a wrong byte order would
  // show. The second argument comes back in value31 and the third in value27, not in the order
  // they are given.
  const std::string packet = fakes::lwire::SoundPacket(0xBEEF, 0x01020304, 0x0A0B0C0D, "pcm");
  const bseries::AudioInfo info =
      bseries::StreamAudioInfo(reinterpret_cast<const uint8_t*>(packet.data()), 3);
  EXPECT_EQ(info.value23, 0xBEEFu);
  EXPECT_EQ(info.value27, 0x0A0B0C0Du);
  EXPECT_EQ(info.value31, 0x01020304u);
  EXPECT_EQ(info.value35, 1u);
  EXPECT_EQ(info.length, 3u);
}

// Acceptance needs a 200 status and both account and password in the body, in upper or lower case.
// An echo in the headers does not count, nor does a body without a status line. A 401 is a refusal
// even if its body names both, and so is an empty account. An empty password, a redirect or an
// empty reply counts as no answer.
TEST(LLoginReply, OnlyASuccessfulReplyWhoseBodyNamesTheAccountAccepts) {
  const std::string ok = "HTTP/1.1 200 OK\r\nServer: cam\r\n\r\n";
  const struct {
    std::string reply;
    const char* account;
    const char* password;
    int expected;
  } cases[] = {
      {ok + "var user=\"admin\";var pwd=\"secret\";", "admin", "secret", bseries::kProbeAccepted},
      {ok + "var user=\"ADMIN\";var pwd=\"SECRET\";", "admin", "secret", bseries::kProbeAccepted},
      {ok + "var user=\"admin\";", "admin", "secret", bseries::kProbeNoAnswer},
      {"HTTP/1.1 200 OK\r\nX-Echo: /login.cgi?user=admin&pwd=secret\r\n\r\nwelcome", "admin", "secret",
       bseries::kProbeNoAnswer},
      {"HTTP/1.1 302 Found\r\n\r\nadmin secret", "admin", "secret", bseries::kProbeNoAnswer},
      {"admin secret", "admin", "secret", bseries::kProbeNoAnswer},
      {ok + "admin", "admin", "", bseries::kProbeNoAnswer},
      {ok + "admin secret", "", "secret", bseries::kProbeRefused},
      {"HTTP/1.1 401 Unauthorized\r\n\r\nadmin secret", "admin", "secret", bseries::kProbeRefused},
      {"", "admin", "secret", bseries::kProbeNoAnswer},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bseries::JudgeLoginReply(c.reply, c.account, c.password), c.expected) << c.reply;
}

TEST(LSearchPackets, AnswersAreReadAtTheirOffsetsWithEveryTextBounded) {
  EXPECT_EQ(bseries::BuildSearchProbe(), std::vector<uint8_t>({0x44, 0x48, 0x01, 0x01}));

  fakes::LSearchResponder::Answer answer;
  answer.port = 0x1F90;
  answer.flag = 7;
  std::vector<uint8_t> bytes = fakes::LSearchResponder::MakeAnswer(answer);
  // The fields are filled to their last byte, 4 to 19 and 124 to 203, so no NUL separates them
  // from what follows. The parser must stop at the field's size and end the text itself, or the
  // strings compared below would run on.
  std::memset(&bytes[4], '9', 16);     // an address text without its NUL
  std::memset(&bytes[124], 'n', 80);   // a name filling its field
  bseries::SearchReply reply;
  ASSERT_TRUE(bseries::ParseSearchReply(bytes.data(), bytes.size(), &reply));
  EXPECT_EQ(std::string(reply.address), std::string(16, '9'));
  EXPECT_EQ(std::string(reply.name), std::string(80, 'n'));
  EXPECT_STREQ(reply.deviceId, "001a2b3c4d5e");
  // The port travels as a number and is handed on as decimal text: 0x1F90 is 8080.
  EXPECT_STREQ(reply.port, "8080");
  EXPECT_STREQ(reply.mask, "255.255.255.0");
  EXPECT_STREQ(reply.gateway, "192.168.1.1");
  EXPECT_STREQ(reinterpret_cast<const char*>(reply.raw1), "sysver-1");
  EXPECT_STREQ(reinterpret_cast<const char*>(reply.raw2), "appver-2");
  EXPECT_EQ(reply.flag[0], 7);
  EXPECT_EQ(reply.flag[1], 0);

  // With 301 bytes the last index is 300, which is just short of the flag.
  EXPECT_FALSE(bseries::ParseSearchReply(bytes.data(), 301, &reply)) << "too short for the flag byte";
}

namespace {

// A record that the packet builder accepts. The refusal cases each start from a new copy and spoil
// one field, so a refusal can only come from that field.
NetworkConfig LSettings() {
  NetworkConfig config{};
  std::strcpy(config.address, "10.1.2.3");
  std::strcpy(config.mask, "255.0.0.0");
  std::strcpy(config.gateway, "10.0.0.1");
  std::strcpy(config.dns1, "10.0.0.2");
  std::strcpy(config.deviceId, "00a1B2c3D4e5");
  std::memcpy(config.account, "a-very-long-n", 13);  // no NUL in its field
  std::strcpy(config.password, "pw");
  // This value and the port below are wider than their places in the packet: the packet keeps one
  // byte of 0x101, which is 1, and two bytes of 0x12345, which are 0x2345.
  config.addressMethod = 0x101;
  config.httpPort = 0x12345;
  return config;
}

// Reads up to the first NUL, so a comparison also shows that the text was ended within the packet.
std::string Text(const uint8_t* at) { return reinterpret_cast<const char*>(at); }

}  // namespace

TEST(LNetworkSettings, ThePacketCarriesTheRecordAtItsOffsets) {
  // Left uninitialised on purpose of the check: the zeros expected at 52 to 67 have to be written
  // by the builder.
  uint8_t packet[bseries::kLNetworkSettingsBytes];
  ASSERT_TRUE(bseries::BuildLNetworkSettingsPacket(LSettings(), packet));
  EXPECT_EQ(std::vector<uint8_t>(packet, packet + 4), std::vector<uint8_t>({0x44, 0x48, 0x02, 0x01}));
  EXPECT_EQ(Text(packet + 4), "10.1.2.3");
  EXPECT_EQ(Text(packet + 20), "255.0.0.0");
  EXPECT_EQ(Text(packet + 36), "10.0.0.1");
  EXPECT_EQ(std::vector<uint8_t>(packet + 52, packet + 68), std::vector<uint8_t>(16, 0));
  EXPECT_EQ(Text(packet + 68), "10.0.0.2");
  // The device id is in the packet twice: as six bytes here, two hex digits to a byte, and as text
  // at 92 with its upper and lower case kept.
  EXPECT_EQ(std::vector<uint8_t>(packet + 84, packet + 90), std::vector<uint8_t>({0x00, 0xa1, 0xb2, 0xc3, 0xd4, 0xe5}));
  // The low byte comes first: 0x45 at 90 and 0x23 at 91.
  EXPECT_EQ(packet[90] | packet[91] << 8, 0x2345);
  EXPECT_EQ(Text(packet + 92), "00a1B2c3D4e5");
  EXPECT_EQ(Text(packet + 236), "a-very-long-") << "12 characters and the NUL";
  EXPECT_EQ(Text(packet + 268), "pw");
  EXPECT_EQ(packet[301], 1);

  // In turn: eleven digits, thirteen digits, a letter that is not hexadecimal, and colons between
  // the pairs. Only twelve plain hex digits make the six bytes of the id.
  for (const char* id : {"00a1b2c3d4e", "00a1b2c3d4e5f", "00a1b2c3d4eg", "00:a1:b2:c3"}) {
    NetworkConfig bad = LSettings();
    std::strcpy(bad.deviceId, id);
    EXPECT_FALSE(bseries::BuildLNetworkSettingsPacket(bad, packet)) << id;
  }
  NetworkConfig bad = LSettings();
  std::strcpy(bad.address, "10.1.2");
  EXPECT_FALSE(bseries::BuildLNetworkSettingsPacket(bad, packet));
}

TEST(LNetworkSettings, TheCamerasAnswerWithinTheWindowDecides) {
  fakes::LSearchResponder camera("127.0.0.1", 0);
  ASSERT_TRUE(camera.Ok());
  // Sends the search's datagrams to the fake on this machine, on the port it was given. It has to
  // be set before the first send, and it is cleared at the end so that later tests in the process
  // are not redirected.
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", camera.Destination().c_str());
  using fakes::LSearchResponder;
  const struct {
    const char* what;
    std::vector<std::vector<uint8_t>> answers;
    int expected;
  } cases[] = {
      {"applied", {LSearchResponder::SettingsAnswer(0x8000)}, 1},
      {"refused", {LSearchResponder::SettingsAnswer(0x8001)}, -1},
      {"failed", {LSearchResponder::SettingsAnswer(0x8002)}, -2},
      {"no answer", {}, 0},
      {"short and other answers first",
       {LSearchResponder::SettingsAnswer(0x8001, 200), LSearchResponder::SettingsAnswer(0x1234),
        LSearchResponder::SettingsAnswer(0x8000)},
       1},
  };
  // Long enough for a busy machine's fake to answer within it.
  constexpr unsigned kWindowMs = 1500;
  bseries::CHttpCameraSearch search(kWindowMs);
  for (const auto& c : cases) {
    // The answers are set before the send, because the window for them opens with it. In the last
    // case a 200-byte datagram with the refusal code comes first: if it were accepted the result
    // would be -1. It and the unknown code 0x1234 are passed over, and 0x8000 then gives 1.
    camera.SetSettingsAnswers(c.answers);
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(bseries::SendNetworkConfig(search, LSettings()), c.expected) << c.what;
    if (c.answers.empty()) {
      // GetTickCount64 moves in steps of about 10 to 16 ms, so a full wait can measure slightly
      // short. The 10 ms allow for that.
      EXPECT_GE(GetTickCount64() - start, kWindowMs - 10) << "the whole window is waited for";
    }
  }
  // Five cases with one settings packet each make 5; a search probe sent first would have raised
  // the number.
  EXPECT_EQ(camera.Received().size(), 5u) << "every packet went out, no probe needed";
  SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", nullptr);
}

TEST(LDirectDraw, InitTakesItsSettingsOnlyWhenTheProbeFindsTheBlits) {
  bseries::CHttpCameraModule module;
  unsigned char rates[4] = {4, 8, 12, 1};
  SetEnvironmentVariableA("WARDVUE_SEAM_DIRECTDRAW_BLIT", "0");
  // Init returns 0 whether or not the probe succeeds, so the result cannot tell the two apart. The
  // library's rates do: they stay at zero here and take the four bytes in order after the second
  // call.
  EXPECT_EQ(module.Init(nullptr, 0, 0, rates), 0);
  bseries::RecordingRates now = bseries::Library().Rates();
  EXPECT_EQ(std::vector<int>({now.rate640, now.rate320, now.rate160, now.useFixedRates}), std::vector<int>(4, 0));

  SetEnvironmentVariableA("WARDVUE_SEAM_DIRECTDRAW_BLIT", "1");
  EXPECT_EQ(module.Init(nullptr, 0, 0, rates), 0);
  now = bseries::Library().Rates();
  EXPECT_EQ(std::vector<int>({now.rate640, now.rate320, now.rate160, now.useFixedRates}),
            std::vector<int>({4, 8, 12, 1}));
  SetEnvironmentVariableA("WARDVUE_SEAM_DIRECTDRAW_BLIT", nullptr);
}

namespace {

// Takes a reference of its own on each object the holder has now.
struct HeldObjects {
  // The holder's getters give plain pointers, so the references are added here. They keep the
  // objects alive after the holder has let go, which is what makes the later counts readable.
  explicit HeldObjects(const bseries::CDirectDrawPrimary& holder)
      : directDraw(holder.DirectDraw()), primary(holder.PrimarySurface()), clipper(holder.Clipper()) {
    if (directDraw) directDraw->AddRef();
    if (primary) primary->AddRef();
    if (clipper) clipper->AddRef();
  }
  bool All() const { return directDraw && primary && clipper; }
  // True when ours were the last references: the holder let go of its own.
  bool ReleaseLast() {
    // Release returns the references that remain, so 0 means that nobody else held the object. All
    // three are called before the results are combined; inside the && a non-zero count would leave
    // the rest unreleased. The pointers are not checked here, so All() has to hold first, and a
    // second call would use freed objects.
    const ULONG surface = primary->Release();
    const ULONG clip = clipper->Release();
    const ULONG draw = directDraw->Release();
    return surface == 0 && clip == 0 && draw == 0;
  }
  IDirectDraw7* directDraw;
  IDirectDrawSurface7* primary;
  IDirectDrawClipper* clipper;
};

}  // namespace

TEST(LDirectDraw, EachStartsObjectsAreReleasedAtTheNextStartTheEndAndWithTheHolder) {
  TestWindow first(160, 120), second(160, 120);
  bseries::CDirectDrawPrimary holder;
  ASSERT_EQ(holder.Prepare(first.Handle()), 1);
  EXPECT_TRUE(holder.Ready());
  HeldObjects firstObjects(holder);
  ASSERT_TRUE(firstObjects.All());

  // The same holder is prepared again without being cleared in between, so the release of the
  // first window's objects has to happen inside Prepare.
  ASSERT_EQ(holder.Prepare(second.Handle()), 1);
  EXPECT_TRUE(firstObjects.ReleaseLast()) << "the next start released the objects of the one before";
  HeldObjects secondObjects(holder);
  ASSERT_TRUE(secondObjects.All());
  // A null window is a request to let go: the result is 0, and the getters return null afterwards.
  EXPECT_EQ(holder.Prepare(nullptr), 0);
  EXPECT_FALSE(holder.Ready());
  EXPECT_EQ(holder.DirectDraw(), nullptr);
  EXPECT_TRUE(secondObjects.ReleaseLast()) << "taking the window away released them";

  // The holder is deleted inside the lambda while the references taken from it live on.
  // HeldObjects has no destructor and its copy adds no references, so returning it by value hands
  // over the same three, to be released once.
  HeldObjects lastObjects = [&] {
    auto* owner = new bseries::CDirectDrawPrimary;
    EXPECT_EQ(owner->Prepare(first.Handle()), 1);
    HeldObjects held(*owner);
    delete owner;
    return held;
  }();
  ASSERT_TRUE(lastObjects.All());
  EXPECT_TRUE(lastObjects.ReleaseLast()) << "the holder released them when it went";
}

TEST(LDirectDraw, ThePictureOutputSetsUpAtEachWindowAndEachPictureClearsReady) {
  TestWindow window(160, 120);
  bseries::CHttpDeviceContext context(bseries::RecordingRates{0, 0, 0, 0});
  bseries::CDDJpgVideo output(&context);
  EXPECT_EQ(output.SetWindow(window.Handle()), 1);
  EXPECT_TRUE(output.DirectDraw().Ready());
  const std::string jpeg = fakes::PaintFrame(fakes::FrameStyle{});
  // Ready describes the setup made for the window and not the picture: it is true after SetWindow
  // and false after one Draw. The DirectDraw objects are checked separately, after the window is
  // taken away.
  output.Draw(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), nullptr);
  EXPECT_FALSE(output.DirectDraw().Ready());
  EXPECT_EQ(output.SetWindow(nullptr), 0);
  EXPECT_EQ(output.DirectDraw().DirectDraw(), nullptr);
}

TEST(LSoundSizes, FourPacketsMakeAnEightKilobyteBlockAndFiftyBlocksAreTheMost) {
  uint32_t now = 1000;
  // The assembler reads the time through this lambda, so the test moves the clock by changing now
  // and does not have to sleep.
  bseries::AudioBlockAssembler assembler([&] { return now; });
  const std::vector<uint8_t> packet(600, 0x3A);
  // Packets for 51 blocks, one more than the queue takes. The 51st attempt therefore fails because
  // the queue is full and not because packets have run out.
  for (uint32_t i = 0; i < 4 * 51; ++i) assembler.AddPacket(packet.data(), packet.size(), 100 + 13 * i);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(assembler.AssembleBlock(true), bseries::AudioBlockAssembler::Result::kQueued);
  EXPECT_EQ(assembler.AssembleBlock(true), bseries::AudioBlockAssembler::Result::kDroppedFull);

  // Moves the clock far enough on for the first queued block to be due.
  now += 100000;
  const auto block = assembler.TakeDueBlock(0);
  ASSERT_TRUE(block);
  // ADPCM holds two samples in a byte, so the 512 bytes used of each packet give 1024 samples of
  // 16 bits, or 2048 bytes. Four packets make 8192.
  ASSERT_EQ(block->pcm.size(), 8192u);
  std::vector<int16_t> expected(1024);
  bseries::AdpcmState fresh;
  bseries::AdpcmDecode(packet.data(), 512, expected.data(), fresh);
  // The last of the four packets is compared, at byte 6144. Decoder state carried over from the
  // three before it would give other samples than a decode from a fresh state.
  EXPECT_EQ(std::memcmp(block->pcm.data() + 3 * 2048, expected.data(), 2048), 0)
      << "each packet decoded afresh, at most 512 bytes of it";
}
