/*
 * Drives the recorder with small made-up pictures and sound on a clock the tests move, then reads
 * the finished files back through ReadAviFacts. The fixture holds a temporary folder, a TestHost
 * that supplies settings and collects the end reports, and the recorder. A typical test calls
 * FirstPicture, Start, Feed and Stop in that order, or feeds until the recording ends by itself.
 * Limits on file size and disk space are changed through environment variables. The last test
 * covers the snapshot writer on its own.
 */
#include "AviRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "AviFacts.h"
#include "DiskSpace.h"
#include "SnapshotFile.h"
#include "support/ProcessMemory.h"
#include "support/TempDir.h"

namespace {

using bseries::CAviRecorder;
using testing_support::TempDir;
using testing_support::WaitUntil;

// The list of ends sits behind a lock so that a report may come from another thread while a test
// reads it. The rates and root have no lock, so tests set them before Start.
class TestHost : public bseries::RecorderHost {
 public:
  bseries::RecordingRateSettings RecordRates() const override { return rates; }
  std::string RecordRoot() const override { return root; }
  void OnRecordingEnded(bool done) override {
    std::lock_guard<std::mutex> hold(mutex_);
    ends_.push_back(done);
  }
  std::vector<bool> Ends() {
    std::lock_guard<std::mutex> hold(mutex_);
    return ends_;
  }

  bseries::RecordingRateSettings rates{3, 6, 10, false};
  std::string root;

 private:
  std::mutex mutex_;
  std::vector<bool> ends_;
};

// Sets an environment variable for the life of the object and then removes it; an earlier value is
// not put back. Only the pointer to the name is kept, so the name must outlive the object, as a
// literal does.
class ScopedSeam {
 public:
  ScopedSeam(const char* name, const std::string& value) : name_(name) { SetEnvironmentVariableA(name, value.c_str()); }
  ~ScopedSeam() { SetEnvironmentVariableA(name_, nullptr); }

 private:
  const char* name_;
};

// The folder must end in its separator, since the wildcard is appended directly. Names come back
// without the folder.
std::vector<std::string> FilesIn(const std::string& folder) { return testing_support::FilesMatching(folder + "*"); }

// Pictures and sound arrive on a clock the test moves; each picture has left the queue before the
// next arrives, so every picture count is exact.
class AviRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override { host_.root = dir_.Path(); }

  // Puts each sound packet in before its picture, so that it is waiting when the picture is
  // written. The wait also ends when recording stops, so a test may feed past the end of a
  // recording.
  void Feed(int frames, int intervalMs, int width = 640, int height = 480) {
    const std::vector<uint8_t> picture = {0xFF, 0xD8, 0x01, 0x02, 0x03, 0xFF, 0xD9};
    const std::vector<uint8_t> sound(160, 0x71);
    for (int i = 0; i < frames; ++i) {
      now_ += intervalMs;
      recorder_.PutAudio(sound.data(), sound.size());
      recorder_.PutFrame(picture.data(), picture.size(), width, height);
      ASSERT_TRUE(WaitUntil([&] { return recorder_.QueuedFrames() == 0 || !recorder_.Recording(); }));
    }
  }
  // Start needs a picture to have arrived and answers -3 without one. This picture is not itself
  // counted in the file.
  void FirstPicture(int width = 640, int height = 480) {
    const uint8_t picture[] = {0xFF, 0xD8, 0xFF, 0xD9};
    recorder_.PutFrame(picture, sizeof picture, width, height);
  }

  TempDir dir_;
  TestHost host_;
  std::atomic<uint64_t> now_{100000};
  // Declared last and so destroyed first, while the host, clock and folder it uses still exist.
  CAviRecorder recorder_{host_, [this] { return now_.load(); }};
};

TEST_F(AviRecorderTest, RecordsPicturesAndSoundUntilTheLengthThenReportsDone) {
  FirstPicture();
  const std::string path = dir_.File("length.avi");
  ASSERT_EQ(recorder_.Start(path, 2), 1);
  EXPECT_EQ(recorder_.Start(path, 2), 1) << "already recording";
  // The 51 pictures expected below span 50 intervals of 40 ms, the 2 s asked for; the other nine
  // are not written.
  Feed(60, 40);
  ASSERT_TRUE(WaitUntil([&] { return !recorder_.Running(); }));
  EXPECT_EQ(host_.Ends(), std::vector<bool>{true});

  const AviFacts facts = ReadAviFacts(path);
  ASSERT_TRUE(facts.ok);
  EXPECT_EQ(facts.videoChunks, 51u) << "the picture that passes 2 s is the last";
  EXPECT_EQ(facts.videoLength, 51u);
  EXPECT_DOUBLE_EQ(facts.Fps(), 25.0);
  EXPECT_EQ(facts.width, 640);
  EXPECT_TRUE(facts.hasAudio);
  // The sound that came with each picture is written with it. The test's next sound packet may
  // come in while the last picture is still being written (the picture has left the queue by
  // then): it is then written too, before the length ends the recording.
  EXPECT_TRUE(facts.audioBytes == 51u * 640 || facts.audioBytes == 52u * 640) << facts.audioBytes;
}

TEST_F(AviRecorderTest, MeasuredRateIsKeptBetweenThreeAndTwentyFive) {
  // Pictures 500 ms apart make 2 a second, raised to 3; 33 ms makes about 30 and 25 ms makes 40,
  // both lowered to 25.
  struct Case {
    int intervalMs;
    double fps;
  } cases[] = {{500, 3}, {100, 10}, {40, 25}, {33, 25}, {25, 25}};
  FirstPicture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.intervalMs);
    const std::string path = dir_.File("rate" + std::to_string(c.intervalMs) + ".avi");
    ASSERT_EQ(recorder_.Start(path, 60), 1);
    Feed(6, c.intervalMs);
    recorder_.Stop();
    const AviFacts facts = ReadAviFacts(path);
    ASSERT_TRUE(facts.ok);
    EXPECT_EQ(facts.videoChunks, 6u);
    EXPECT_DOUBLE_EQ(facts.Fps(), c.fps);
  }
  EXPECT_EQ(host_.Ends(), std::vector<bool>(5, true)) << "a stopped recording is done";
}

// The file's rate covers the whole file: one late picture at the end must not make a
// recording of two seconds play as if it were several times longer.
TEST_F(AviRecorderTest, OneLatePictureDoesNotChangeTheFilesRate) {
  FirstPicture();
  const std::string path = dir_.File("late.avi");
  ASSERT_EQ(recorder_.Start(path, 60), 1);
  Feed(50, 40);
  // Over the whole span the rate is about 22.1; the last gap alone would give 3.3.
  Feed(1, 300);
  recorder_.Stop();
  const AviFacts facts = ReadAviFacts(path);
  ASSERT_TRUE(facts.ok);
  ASSERT_EQ(facts.videoChunks, 51u);
  EXPECT_NEAR(facts.Fps(), 50 / (49 * 0.040 + 0.300), 0.01) << "50 intervals over 2.26 s";
}

TEST_F(AviRecorderTest, PicturesTwentyMillisecondsOrLessApartAreNotRecorded) {
  FirstPicture();
  const std::string path = dir_.File("close.avi");
  ASSERT_EQ(recorder_.Start(path, 60), 1);
  // A picture 15 ms after the last written one is declined and the next, at 30 ms, is written:
  // five of ten.
  Feed(10, 15);
  recorder_.Stop();
  EXPECT_EQ(ReadAviFacts(path).videoChunks, 5u);
}

// Sound waits for the next written picture; a camera that declares huge sound packets meanwhile
// must not make the recorder hold all of them, and what it keeps still fills the sound track.
TEST_F(AviRecorderTest, HugeSoundPacketsAreKeptOnlyAsFarAsTheyAreRecorded) {
  FirstPicture();
  const std::string path = dir_.File("huge-sound.avi");
  ASSERT_EQ(recorder_.Start(path, 60), 1);
  const std::vector<uint8_t> huge(1 << 20, 0x71);
  const size_t before = testing_support::WorkingSetBytes();
  ASSERT_GT(before, 0u);
  // No picture comes during the loop, so the sound of all 400 packets waits. Feed then adds one
  // more packet and the picture that takes 401 shares of 640 bytes into the file.
  for (int i = 0; i < 400; ++i) recorder_.PutAudio(huge.data(), huge.size());
  EXPECT_LT(testing_support::WorkingSetBytes() - before, size_t{64} << 20) << "400 packets of 1 MiB each";
  Feed(1, 40);
  recorder_.Stop();
  EXPECT_EQ(ReadAviFacts(path).audioBytes, 401u * 640);
}

// With the configured rate of 10 for 640-pixel pictures, a 25 fps camera has every third
// picture written, and the file's rate says so.
TEST_F(AviRecorderTest, ConfiguredRateDeclinesPicturesThatComeTooSoon) {
  // A rate of 10 asks for 100 ms between pictures. Those 40 and 80 ms after the last written one
  // are declined and the one at 120 ms is written, which gives 1000 / 120 pictures a second.
  host_.rates = {10, 6, 3, true};
  FirstPicture();
  const std::string path = dir_.File("configured.avi");
  ASSERT_EQ(recorder_.Start(path, 60), 1);
  Feed(30, 40);
  recorder_.Stop();
  const AviFacts facts = ReadAviFacts(path);
  ASSERT_TRUE(facts.ok);
  EXPECT_EQ(facts.videoChunks, 10u);
  EXPECT_NEAR(facts.Fps(), 25.0 / 3, 0.001);
}

TEST_F(AviRecorderTest, PictureSizeChangeContinuesInANewFileBesideTheFirst) {
  FirstPicture();
  const std::string first = dir_.File("size.avi");
  ASSERT_EQ(recorder_.Start(first, 60), 1);
  Feed(5, 40);
  Feed(7, 40, 320, 240);
  // Read before Stop, while the second file is the current one. Changing files is no end: the host
  // gets a single report.
  const std::string second = recorder_.CurrentFile();
  recorder_.Stop();
  EXPECT_EQ(host_.Ends(), std::vector<bool>{true});

  ASSERT_NE(second, first);
  EXPECT_EQ(FilesIn(dir_.Path()).size(), 2u);
  EXPECT_EQ(second.rfind(dir_.Path(), 0), 0u) << second;
  const AviFacts a = ReadAviFacts(first), b = ReadAviFacts(second);
  ASSERT_TRUE(a.ok);
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(a.videoChunks, 5u);
  EXPECT_EQ(a.width, 640);
  EXPECT_EQ(b.videoChunks, 7u);
  EXPECT_EQ(b.width, 320);
  EXPECT_EQ(b.height, 240);
}

TEST_F(AviRecorderTest, AFullFileGoesOnInANewFileAndTheLengthCountsAcrossThem) {
  constexpr uint64_t kLimit = 100000;
  ScopedSeam limit("WARDVUE_SEAM_RECORD_FILE_LIMIT_BYTES", std::to_string(kLimit));
  FirstPicture();
  ASSERT_EQ(recorder_.Start(dir_.File("full.avi"), 4), 1);
  // 101 pictures span 100 intervals of 40 ms, the 4 s asked for. A length counted anew for each
  // file would let more of the 150 through.
  Feed(150, 40);
  ASSERT_TRUE(WaitUntil([&] { return !recorder_.Running(); }));
  EXPECT_EQ(host_.Ends(), std::vector<bool>{true});

  const std::vector<std::string> files = FilesIn(dir_.Path());
  EXPECT_GE(files.size(), 2u);
  uint32_t pictures = 0;
  uint64_t sound = 0;
  for (const std::string& name : files) {
    const std::string path = dir_.Path() + name;
    const AviFacts facts = ReadAviFacts(path);
    ASSERT_TRUE(facts.ok) << name;
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &attributes));
    EXPECT_LE(attributes.nFileSizeLow, kLimit) << name;
    pictures += facts.videoChunks;
    sound += facts.audioBytes;
  }
  EXPECT_EQ(pictures, 101u) << "every picture of the 4 s is kept, once";
  EXPECT_EQ(sound, 101u * 640);
}

TEST_F(AviRecorderTest, ASizeKnownBeforeTheFirstWrittenPictureNeedsNoSecondFile) {
  FirstPicture(640, 480);
  const std::string path = dir_.File("early.avi");
  ASSERT_EQ(recorder_.Start(path, 60), 1);
  // Nothing has been written at 640 by 480 yet, so the file can still take the size of its first
  // written picture.
  Feed(3, 40, 320, 240);
  recorder_.Stop();
  EXPECT_EQ(FilesIn(dir_.Path()).size(), 1u);
  EXPECT_EQ(ReadAviFacts(path).width, 320);
}

TEST_F(AviRecorderTest, NamesMadeFromTheCallersTextStayInsideTheRecordFolder) {
  FirstPicture();
  ASSERT_EQ(recorder_.Start("cam1", 60), 1);
  const std::string made = recorder_.CurrentFile();
  Feed(2, 40);
  recorder_.Stop();
  const std::string folder = dir_.Path() + "Record\\cam1\\";
  ASSERT_EQ(made.rfind(folder, 0), 0u) << made;
  const std::string name = made.substr(folder.size());
  // The date and time differ from run to run, so only the length and first letter are checked.
  EXPECT_EQ(name.size(), std::string("M20240101_120000.avi").size()) << name;
  EXPECT_EQ(name[0], 'M');
  EXPECT_TRUE(ReadAviFacts(made).ok);

  // A picture has already arrived, so these refusals are due to the names alone.
  for (const char* bad : {"..", "a\\b", "a/b", "x:y", "c*", "", "tab\there"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(recorder_.Start(bad, 60), -4);
    EXPECT_FALSE(recorder_.Running());
  }
  // The Record folder made above lies here too, but only files are listed.
  EXPECT_EQ(FilesIn(dir_.Path()).size(), 0u);
}

TEST_F(AviRecorderTest, TooLittleFreeSpaceRefusesTheStartAndEndsARunningRecording) {
  FirstPicture();
  {
    ScopedSeam limit("WARDVUE_SEAM_RECORD_MIN_FREE_MIB", "999999999999");
    EXPECT_EQ(recorder_.Start(dir_.File("refused.avi"), 60), -4);
  }
  EXPECT_TRUE(FilesIn(dir_.Path()).empty());

  // An interval of 0 has the space checked at each picture, so the shortage below is noticed at
  // once.
  ScopedSeam everyFrame("WARDVUE_SEAM_RECORD_SPACE_CHECK_MS", "0");
  const std::string path = dir_.File("short.avi");
  ASSERT_EQ(recorder_.Start(path, 60), 1);
  Feed(3, 40);
  {
    ScopedSeam limit("WARDVUE_SEAM_RECORD_MIN_FREE_MIB", "999999999999");
    // The fourth picture meets the shortage and is not written, which leaves three.
    Feed(1, 40);
    ASSERT_TRUE(WaitUntil([&] { return !recorder_.Running(); }));
  }
  EXPECT_EQ(host_.Ends(), std::vector<bool>{false});
  const AviFacts facts = ReadAviFacts(path);
  EXPECT_TRUE(facts.ok) << "the file is closed properly";
  EXPECT_EQ(facts.videoChunks, 3u);
}

TEST_F(AviRecorderTest, FreeSpaceThatCannotBeMeasuredNeverRefusesARecording) {
  ScopedSeam limit("WARDVUE_SEAM_RECORD_MIN_FREE_MIB", "999999999999");
  // Shows that the limit is in force, so the answers below come from the failed measurement.
  EXPECT_FALSE(bseries::RecordSpaceAvailable(dir_.File("measured.avi"))) << "a measured disk still counts";
  const std::string unknown[] = {
      dir_.Path() + std::string(MAX_PATH, 'd') + "\\long.avi",  // too long to resolve
      "\\\\?\\Volume{00000000-0000-0000-0000-000000000000}\\Record\\gone.avi",  // no such volume
  };
  for (const std::string& path : unknown) EXPECT_TRUE(bseries::RecordSpaceAvailable(path)) << path;
}

TEST_F(AviRecorderTest, NoPictureWithinTwoSecondsRefusesTheStart) {
  const std::string path = dir_.File("none.avi");
  // The test's clock stands still here, so the wait does not depend on it.
  EXPECT_EQ(recorder_.Start(path, 60), -3);
  EXPECT_FALSE(recorder_.Running());
  EXPECT_TRUE(FilesIn(dir_.Path()).empty());
  recorder_.Stop();  // nothing to stop
  EXPECT_TRUE(host_.Ends().empty());
}

TEST(SnapshotFileTest, WritesWholeFilesOnly) {
  TempDir dir;
  const uint8_t picture[] = {0xFF, 0xD8, 0x10, 0x20, 0xFF, 0xD9};
  const std::string path = dir.File("snap.jpg");
  // The old content is longer than the picture, so a write that did not cut the file would leave
  // its tail behind.
  ASSERT_TRUE(testing_support::WriteFileBytes(path, "an older, longer file"));
  EXPECT_TRUE(bseries::WriteSnapshotFile(path, picture, sizeof picture));
  EXPECT_EQ(testing_support::ReadFileBytes(path), std::string(reinterpret_cast<const char*>(picture), sizeof picture));

  EXPECT_FALSE(bseries::WriteSnapshotFile(dir.File("missing\\snap.jpg"), picture, sizeof picture));
  EXPECT_FALSE(bseries::WriteSnapshotFile(dir.File("empty.jpg"), picture, 0));
  EXPECT_EQ(GetFileAttributesA(dir.File("empty.jpg").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
