// What a session's window does with the camera's media besides handing it on: recordings (MJPG
// without an MPEG-4 compressor, MPG4 with sound with one), snapshots, and talk packets from the
// captured sound. Against the fake camera, on a real camera thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "Adpcm.h"
#include "AviFacts.h"
#include "DxAudioInEx.h"
#include "JpgDecoder.h"
#include "RtspClientThread.h"
#include "mpg4_compressor/StandInCompressor.h"
#include "rtsp_camera/FakeRtspCamera.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

using tolvakit::CRtspClientThread;
using tolvakit::CRtspMsgWnd;

namespace {

// Polls for up to thirty seconds, because the session advances on its own thread. A timeout shows
// only in the returned value, so callers wrap it in an assertion.
bool Eventually(const std::function<bool()>& condition) {
  return testing_support::WaitUntil(condition, std::chrono::milliseconds(30000));
}

// Members are destroyed in reverse order: the thread goes before the fake camera it talks to, and
// the folder holding the recordings goes last.
class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fake_.Listening());
    fake_.SetAccount("admin", "pw");
    fakes::FrameStyle style;
    style.width = 320;
    style.height = 240;
    fake_.SetFrameStyle(style);
  }
  // Runs even after a failed assertion in the test body, so the session is disconnected and its
  // thread has ended before the members are destroyed.
  void TearDown() override {
    thread_.Window().Call(tolvakit::kCallDisconnect, 1);
    thread_.QuitAndWait();
  }
  // Parameters and the audio input are handed over before Start, so the thread finds them in
  // place. A failed ASSERT here leaves only this helper, not the calling test.
  void StartWorking(tolvakit::CDxAudioInEx* input = nullptr) {
    tolvakit::RtspConnectParams params;
    params.host = "127.0.0.1";
    params.port = fake_.Port();
    params.user = "admin";
    params.password = "pw";
    ASSERT_EQ(thread_.SetParams(params), 0);
    thread_.Window().SetAudioInput(input);
    ASSERT_EQ(thread_.Start(), 0);
    ASSERT_TRUE(Eventually([&] { return thread_.Window().State() == tolvakit::eRtspStatus_Working; }));
  }
  // Records while the camera sends at least frames more pictures.
  std::string Record(const std::string& path, uint64_t frames) {
    tolvakit::RecordRequest request{0, path.c_str()};
    EXPECT_EQ(thread_.Window().Call(tolvakit::kCallStartRecord, reinterpret_cast<LPARAM>(&request)), 0);
    // A second start during a recording must be refused with -1 and leave the first one running,
    // which the successful stop below confirms.
    EXPECT_EQ(thread_.Window().Call(tolvakit::kCallStartRecord, reinterpret_cast<LPARAM>(&request)), -1);
    // The target is relative, so pictures sent earlier don't count: with 12 already sent and 10
    // asked for, the wait ends at 22. It counts pictures sent, not written, so callers expect
    // fewer chunks than they asked for.
    const uint64_t until = fake_.FramesSent() + frames;
    EXPECT_TRUE(Eventually([&] { return fake_.FramesSent() >= until; }));
    EXPECT_EQ(thread_.Window().Call(tolvakit::kCallStopRecord, 0), 0);
    EXPECT_EQ(thread_.Window().Call(tolvakit::kCallStopRecord, 0), -1);
    return testing_support::ReadFileBytes(path);
  }

  testing_support::TempDir folder_;
  fakes::FakeRtspCamera fake_;
  CRtspClientThread thread_;
};

// Adds each comparison as 0 or 1. In an AVI file "00db" marks pictures of stream 0 and "01wb"
// sound of stream 1.
int ChunksOf(const AviReading& avi, const std::string& id) {
  int n = 0;
  for (const AviChunk& chunk : avi.chunks) n += chunk.id == id;
  return n;
}

// Counts the frames the window hands on (every frame the camera sent, shown or not).
class FrameCount : public tolvakit::IRtspProtocolSink {
 public:
  int WriteRtspData(const void*, int length) override { return length; }
  int OnProtocolError() override { return 0; }
  int OnRtspResponse(const char*, const char*) override { return 0; }
  int OnRtspMessage(const char*) override { return 0; }
  int OnVideoFrame(int, int, int, const unsigned char*, int, unsigned) override {
    ++frames;
    return 0;
  }
  int OnAudioFrame(int, const unsigned char*, int, unsigned) override { return 0; }
  // Atomic because the session's thread increments it while the test polls it.
  std::atomic<uint64_t> frames{0};
};

TEST_F(Session, AFloodingCameraIsDecodedForTheWindowAtTheCapButRecordedInFull) {
  fakes::FrameStyle small;
  small.width = 160;
  small.height = 120;
  fake_.SetFrameStyle(small);
  fake_.SetFrameRate(2400);
  FrameCount count;
  thread_.Window().SetCameraSink(&count);
  StartWorking();
  ASSERT_TRUE(Eventually([&] { return count.frames >= 500; })) << "the camera floods";

  const ULONGLONG start = GetTickCount64();
  // Both counters already include the first flood, so the check works on differences from these
  // starting values.
  const uint64_t received0 = count.frames, dropped0 = thread_.Window().PicturesNotShown();
  ASSERT_TRUE(Eventually([&] { return count.frames >= received0 + 2000; }));
  const uint64_t received = count.frames - received0, dropped = thread_.Window().PicturesNotShown() - dropped0;
  // Rounds up to whole seconds, so 840 ms counts as 1 and the limit below becomes 60 + 30 + 60 =
  // 150. Of 2000 pictures at least 1850 must then have gone unshown.
  const uint64_t seconds = (GetTickCount64() - start + 999) / 1000;
  EXPECT_GT(dropped, 0u);
  EXPECT_LE(received - dropped, 60 * seconds + 30 + 60) << received << " pictures in " << seconds << " s";

  // A recording at its own pace (every picture here) still gets each one.
  tolvakit::RecordRequest request{0, nullptr};
  const std::string path = folder_.File("flood.avi");
  request.path = path.c_str();
  const uint64_t before = count.frames;
  ASSERT_EQ(thread_.Window().Call(tolvakit::kCallStartRecord, reinterpret_cast<LPARAM>(&request)), 0);
  ASSERT_TRUE(Eventually([&] { return count.frames >= before + 300; }));
  ASSERT_EQ(thread_.Window().Call(tolvakit::kCallStopRecord, 0), 0);
  const uint64_t during = count.frames - before;
  const AviReading avi = ReadAvi(testing_support::ReadFileBytes(path));
  ASSERT_TRUE(avi.wellFormed) << avi.problem;
  // The count begins before the recording starts and is read again after it stops, so a picture at
  // either edge may be missing from the file. Two are allowed: 300 counted need at least 298
  // chunks.
  EXPECT_GE(static_cast<uint64_t>(ChunksOf(avi, "00db")) + 2, during) << "of " << during << " pictures";
}

TEST_F(Session, RecordsMjpgPicturesWithoutSoundWhenNoMpeg4CompressorIsInstalled) {
  StartWorking();
  const std::string file = Record(folder_.File("mjpg.avi"), 10);
  const AviReading avi = ReadAvi(file);
  ASSERT_TRUE(avi.wellFormed) << avi.problem;
  // Searches only the first 2048 bytes, where the headers stand, so the codec's name must be
  // declared there.
  EXPECT_NE(file.substr(0, 2048).find("MJPG"), std::string::npos);
  EXPECT_GE(ChunksOf(avi, "00db"), 5);
  EXPECT_EQ(ChunksOf(avi, "01wb"), 0);
  const AviChunk& first = avi.chunks.front();
  tolvakit::CJpgDecoder decoder;
  int32_t width = 320, height = 240;
  EXPECT_EQ(decoder.Decode(&width, &height, reinterpret_cast<const uint8_t*>(first.data.data()),
                           static_cast<int32_t>(first.data.size())),
            0);
}

TEST_F(Session, RecordsMpeg4WithTheCamerasSoundThroughAnInstalledCompressor) {
  // Must exist before the session starts and stay alive until the recording is finished; without
  // it the session records MJPG, as the test above shows.
  fakes::StandInCompressor compressor;
  ASSERT_TRUE(compressor.Installed());
  StartWorking();
  const std::string file = Record(folder_.File("mpg4.avi"), 10);
  const AviReading avi = ReadAvi(file);
  ASSERT_TRUE(avi.wellFormed) << avi.problem;
  EXPECT_NE(file.substr(0, 2048).find("MPG4"), std::string::npos);
  // Stops the test here if pictures are missing, since the front() calls below need a chunk list
  // that isn't empty.
  ASSERT_GE(ChunksOf(avi, "00db"), 5);
  EXPECT_GE(ChunksOf(avi, "01wb"), 3);
  EXPECT_EQ(avi.chunks.front().id, "00db");  // sound only from the first picture on
  EXPECT_EQ(avi.chunks.front().data, std::string(64, 'K'));
  for (const AviChunk& chunk : avi.chunks)
    if (chunk.id == "01wb") EXPECT_EQ(chunk.data, std::string(320, '\x80'));
  // The recording has to open with a key frame, because a decoder has no earlier picture to build
  // on.
  EXPECT_TRUE(compressor.Requests().front().keyRequested);
}

// A camera whose description leaves out the picture size (a standard server's does): the size
// comes from the pictures, and pictures that keep their size are drawn over the last one without
// the window being erased and repainted for each (the operator would see it flicker).
TEST_F(Session, PicturesOfAnUnchangedSizeRepaintNothing) {
  // Set before the session starts, so the description it fetches already lacks the size.
  fake_.SetFault(fakes::RtspFault::kNoFrameSize, true);
  std::atomic<int> paints{0};
  testing_support::TestWindow window(320, 240, [&](HDC) { ++paints; });
  ASSERT_NE(window.Handle(), nullptr);
  thread_.Window().SetMainWnd(window.Handle());
  StartWorking();
  const uint64_t settled = fake_.FramesSent() + 5;
  ASSERT_TRUE(Eventually([&] { return fake_.FramesSent() >= settled; }));
  // Flushes repaints still pending from the start, so they fall before the count is taken. The
  // second Redraw below does the same for the 20 later pictures: from 3 paints the total may rise
  // only to 4.
  window.Redraw();  // whatever the first picture asked for is done
  const int before = paints;
  const uint64_t later = fake_.FramesSent() + 20;
  ASSERT_TRUE(Eventually([&] { return fake_.FramesSent() >= later; }));
  window.Redraw();
  EXPECT_EQ(paints - before, 1);  // the test's own redraw only
  EXPECT_EQ(thread_.Window().Protocol().Board().VideoSize(), std::make_pair(320, 240));
}

TEST_F(Session, ASnapshotIsTheLastPictureAsJpeg) {
  StartWorking();
  const std::string path = folder_.File("snap.jpg");
  // Repeated until it returns 0, as reaching the working state doesn't guarantee that a picture
  // has arrived yet.
  ASSERT_TRUE(Eventually([&] {
    return thread_.Window().Call(tolvakit::kCallSnapshot, reinterpret_cast<LPARAM>(path.c_str())) == 0;
  }));
  const std::string jpeg = testing_support::ReadFileBytes(path);
  tolvakit::CJpgDecoder decoder;
  int32_t width = 320, height = 240;
  ASSERT_EQ(decoder.Decode(&width, &height, reinterpret_cast<const uint8_t*>(jpeg.data()),
                           static_cast<int32_t>(jpeg.size())),
            0);
  // Packs both sizes into one number, 320240, so a single check covers width and height.
  EXPECT_EQ(width * 1000 + height, 320 * 1000 + 240);
  // The temporary path lives until the whole expression ends, so its pointer stays valid during
  // the call.
  EXPECT_EQ(thread_.Window().Call(tolvakit::kCallSnapshot, reinterpret_cast<LPARAM>(
                                                                (folder_.File("no\\such\\folder\\x.jpg")).c_str())),
            -1);
}

TEST_F(Session, TalkSendsTheCapturedSoundAsMuLawPackets) {
  // The fake sound card captures four blocks of a known pattern.
  std::string pcm;
  // Each block of 320 samples climbs from its own base, -15000 for the first and -14000 for the
  // second, so swapped or repeated blocks would be noticed. The peak, 319 * 97 - 15000 + 3000 =
  // 18943, still fits 16 bits.
  for (int i = 0; i < 4 * 320; ++i) {
    const int16_t sample = static_cast<int16_t>((i % 320) * 97 - 15000 + i / 320 * 1000);
    pcm.append(reinterpret_cast<const char*>(&sample), 2);
  }
  ASSERT_TRUE(testing_support::WriteFileBytes(folder_.File("capture.pcm"), pcm));
  SetEnvironmentVariableA("WARDVUE_SEAM_FAKE_WAVE_DIR", folder_.Path().c_str());
  tolvakit::CDxAudioInEx input(50);
  StartWorking(&input);
  ASSERT_EQ(thread_.Window().Call(tolvakit::kCallSendCommand, reinterpret_cast<LPARAM>("cmd=startspeak\r\n")), 0);
  ASSERT_TRUE(Eventually([&] { return fake_.TalkPackets().size() >= 4; }));
  const auto packets = fake_.TalkPackets();
  for (size_t i = 0; i < 4; ++i) {
    uint8_t mulaw[320];
    ASSERT_EQ(tolvakit::CAdpcm::Encode(reinterpret_cast<const int16_t*>(pcm.data() + i * 640), 640, mulaw, 320), 320);
    // Interleaved RTSP framing: a dollar sign, the channel, then a big-endian length of 0x014c =
    // 332, which is 12 header bytes plus 320 of sound. The explicit lengths keep the zero bytes in
    // the strings.
    EXPECT_EQ(packets[i], std::string("$\x00\x01\x4c", 4) + std::string(12, '\0') +
                              std::string(reinterpret_cast<const char*>(mulaw), 320))
        << i;
  }
  SetEnvironmentVariableA("WARDVUE_SEAM_FAKE_WAVE_DIR", nullptr);
  // The input is local and is destroyed before TearDown runs, so the session that reads from it
  // has to be shut down here first.
  thread_.Window().Call(tolvakit::kCallDisconnect, 1);
  thread_.QuitAndWait();
  input.Stop();
}

}  // namespace
