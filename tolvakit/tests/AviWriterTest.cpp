#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AviFacts.h"
#include "AviWriter.h"
#include "support/TempDir.h"

using tolvakit::AviRawFile;
using tolvakit::CAviWriter;
using testing_support::ReadFileBytes;

namespace {

const uint32_t kKey = 0x10;

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class AviWriterTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir_.File("clip.avi"); }
  std::string Written() const { return ReadFileBytes(Path()); }
  int Video(CAviWriter& writer, const std::string& data, bool key = true) {
    return writer.WriteVideo(data.data(), static_cast<int32_t>(data.size()), key, 0);
  }
  int Audio(CAviWriter& writer, const std::string& data) {
    return writer.WriteAudio(data.data(), static_cast<int32_t>(data.size()), 0);
  }

  testing_support::TempDir dir_;
  uint32_t now_ = 5000;
  tolvakit::MediaClock clock_ = [this] { return now_; };
};

TEST_F(AviWriterTest, OneFrame) {
  CAviWriter writer(clock_);
  ASSERT_EQ(writer.Open(Path().c_str(), 320, 240), 0);
  EXPECT_TRUE(writer.IsOpen());
  EXPECT_TRUE(FileExists(Path() + ".idx"));
  ASSERT_EQ(Video(writer, "JPEGDATA"), 0);
  EXPECT_EQ(writer.Close(), 0);
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(Written(), ExpectedAvi(320, 240, "MJPG", {{"00db", "JPEGDATA", kKey}}));
  EXPECT_FALSE(FileExists(Path() + ".idx"));
}

TEST_F(AviWriterTest, NothingWrittenLeavesTheBareHeader) {
  CAviWriter writer(clock_);
  ASSERT_EQ(writer.Open(Path().c_str(), 640, 480), 0);
  EXPECT_EQ(writer.Close(), 0);
  const std::string file = Written();
  EXPECT_EQ(file.size(), 2048u);
  EXPECT_EQ(file, ExpectedAvi(640, 480, "MJPG", {}));
  EXPECT_FALSE(FileExists(Path() + ".idx"));
}

TEST_F(AviWriterTest, EmptyFramesKeepTheWritersThirtyFramesASecond) {
  CAviWriter writer(clock_);
  ASSERT_EQ(writer.Open(Path().c_str(), 320, 240), 0);
  // Every 110 ms, then one early; times stay off whole seconds.
  for (uint32_t at : {5000u, 5110u, 5220u, 5330u, 5340u}) {
    now_ = at;
    ASSERT_EQ(Video(writer, "F" + std::to_string(at), at != 5340), 0);
  }
  writer.Close();
  const AviChunk filler{"00dc", "", 0};
  EXPECT_EQ(Written(), ExpectedAvi(320, 240, "MJPG",
                                   {{"00db", "F5000", kKey}, filler, {"00db", "F5110", kKey}, filler, filler,
                                    {"00db", "F5220", kKey}, filler, filler, {"00db", "F5330", kKey},
                                    {"00db", "F5340", 0}}));
}

TEST_F(AviWriterTest, SoundOnlyAndSoundWithPictures) {
  {
    CAviWriter writer(clock_);
    ASSERT_EQ(writer.Open(Path().c_str(), 320, 240), 0);
    ASSERT_EQ(Audio(writer, std::string(320, '\x7f')), 0);
    ASSERT_EQ(Audio(writer, std::string(160, '\x55')), 0);
    writer.Close();
    const std::string file = Written();
    EXPECT_EQ(file, ExpectedAvi(320, 240, "MJPG",
                                {{"01wb", std::string(320, '\x7f'), kKey}, {"01wb", std::string(160, '\x55'), kKey}}));
    EXPECT_EQ(file.substr(212, 4), "LIST");
    EXPECT_EQ(ReadAvi(file).streams, 2u);
    EXPECT_EQ(ReadAvi(file).totalFrames, 0u);
  }
  CAviWriter writer(clock_);
  ASSERT_EQ(writer.Open(Path().c_str(), 320, 240), 0);
  Video(writer, "pic1");
  Audio(writer, "sound");  // odd: padded
  now_ += 20;
  Video(writer, "pic2", false);
  writer.Close();
  EXPECT_EQ(Written(), ExpectedAvi(320, 240, "MJPG",
                                   {{"00db", "pic1", kKey}, {"01wb", "sound", kKey}, {"00db", "pic2", 0}}));
}

TEST_F(AviWriterTest, OddChunksArePaddedButIndexedAtTheirLength) {
  CAviWriter writer(clock_);
  ASSERT_EQ(writer.Open(Path().c_str(), 320, 240), 0);
  Video(writer, "odd");
  Video(writer, "even");
  writer.Close();
  const std::string file = Written();
  EXPECT_EQ(file, ExpectedAvi(320, 240, "MJPG", {{"00db", "odd", kKey}, {"00db", "even", kKey}}));
  EXPECT_EQ(file.substr(2048, 12), std::string("00db\x03\0\0\0odd\0", 12));
  const AviReading reading = ReadAvi(file);
  ASSERT_TRUE(reading.wellFormed) << reading.problem;
  EXPECT_EQ(reading.chunks[0].data, "odd");
}

TEST_F(AviWriterTest, TheFourccStaysForLaterRecordings) {
  CAviWriter writer(clock_);
  ASSERT_EQ(writer.SetFourcc("MPG4"), 0);
  for (int recording = 0; recording < 2; ++recording) {
    ASSERT_EQ(writer.Open(Path().c_str(), 352, 288), 0);
    EXPECT_EQ(writer.SetFourcc("MJPG"), -1);  // not while a file is open
    Video(writer, "mpeg4");
    writer.Close();
    EXPECT_EQ(Written(), ExpectedAvi(352, 288, "MPG4", {{"00db", "mpeg4", kKey}}));
  }
}

TEST_F(AviWriterTest, RefusesWritesItCannotTake) {
  CAviWriter writer(clock_);
  EXPECT_EQ(Video(writer, "early"), -1);  // not open
  ASSERT_EQ(writer.Open(Path().c_str(), 320, 240), 0);
  EXPECT_EQ(writer.Open(dir_.File("other.avi").c_str(), 320, 240), -1);
  EXPECT_FALSE(FileExists(dir_.File("other.avi")));
  EXPECT_EQ(writer.WriteVideo("x", 1, true, 40), -1);  // timestamps are the writer's own
  EXPECT_EQ(writer.WriteAudio("x", 1, 40), -1);
  EXPECT_EQ(writer.WriteVideo(nullptr, 1, true, 0), -1);
  EXPECT_EQ(writer.WriteAudio("x", 0, 0), -1);
  EXPECT_FALSE(writer.WriteFailed());
  writer.Close();
  EXPECT_EQ(Written(), ExpectedAvi(320, 240, "MJPG", {}));
  EXPECT_EQ(writer.Open(dir_.File("no\\such\\folder.avi").c_str(), 320, 240), -1);
  EXPECT_FALSE(writer.IsOpen());
}

// A file on a disk that fills up: writes that would take it past `room` bytes stop there.
class FillingFile : public AviRawFile {
 public:
  FillingFile(std::unique_ptr<AviRawFile> real, uint64_t room) : real_(std::move(real)), room_(room) {}
  bool Write(const void* bytes, uint32_t count, uint32_t* written) override {
    const uint64_t fits = position_ >= room_ ? 0 : std::min<uint64_t>(count, room_ - position_);
    uint32_t done = 0;
    const bool ok = real_->Write(bytes, static_cast<uint32_t>(fits), &done);
    position_ += done;
    *written = done;
    return ok && done == count;
  }
  bool Read(void* bytes, uint32_t count, uint32_t* read) override {
    const bool ok = real_->Read(bytes, count, read);
    position_ += *read;
    return ok;
  }
  bool SeekTo(uint64_t position) override {
    position_ = position;
    return real_->SeekTo(position);
  }
  bool TruncateHere() override { return real_->TruncateHere(); }

 private:
  std::unique_ptr<AviRawFile> real_;
  uint64_t room_;
  uint64_t position_ = 0;
};

TEST_F(AviWriterTest, AFailedWriteEndsTheRecordingWithAPlayableFile) {
  const std::string frame(30000, 'v');
  const uint64_t room = 2048 + 3 * (8 + frame.size()) + 20000;  // three frames and part of a fourth
  CAviWriter writer(clock_, [room](const std::string& path) -> std::unique_ptr<AviRawFile> {
    auto real = tolvakit::OpenWin32AviFile(path);
    if (!real || path.size() < 4 || path.compare(path.size() - 4, 4, ".avi") != 0) return real;
    return std::unique_ptr<AviRawFile>(new FillingFile(std::move(real), room));
  });
  ASSERT_EQ(writer.Open(Path().c_str(), 320, 240), 0);
  int written = 0;
  while (written < 20 && Video(writer, frame) == 0) ++written;
  EXPECT_LT(written, 20);
  EXPECT_TRUE(writer.WriteFailed());
  EXPECT_EQ(Video(writer, frame), -1);  // and it stays failed
  EXPECT_EQ(writer.Close(), 0);

  const AviReading reading = ReadAvi(Written());
  ASSERT_TRUE(reading.wellFormed) << reading.problem;
  ASSERT_EQ(reading.chunks.size(), 3u);  // every indexed chunk is whole in the file
  EXPECT_EQ(reading.totalFrames, 3u);
  for (const AviChunk& chunk : reading.chunks) EXPECT_EQ(chunk.data, frame);
}

// Takes every byte and keeps none: enough to drive a writer to its size limit quickly.
class BottomlessFile : public AviRawFile {
 public:
  bool Write(const void*, uint32_t count, uint32_t* written) override {
    *written = count;
    return true;
  }
  bool Read(void*, uint32_t, uint32_t* read) override {
    *read = 0;
    return true;
  }
  bool SeekTo(uint64_t) override { return true; }
  bool TruncateHere() override { return true; }
};

TEST_F(AviWriterTest, StopsAtTwoBillionBytes) {
  CAviWriter writer(clock_, [](const std::string&) { return std::unique_ptr<AviRawFile>(new BottomlessFile); });
  ASSERT_EQ(writer.Open(Path().c_str(), 320, 240), 0);
  const std::vector<char> frame(4 * 1024 * 1024, 'f');
  int accepted = 0;
  while (accepted < 600 && writer.WriteVideo(frame.data(), static_cast<int32_t>(frame.size()), true, 0) == 0)
    ++accepted;
  // Frames are taken while the file is not above the limit yet.
  EXPECT_EQ(accepted, static_cast<int>((CAviWriter::kSizeLimit - 2048) / (frame.size() + 8)) + 1);
  EXPECT_FALSE(writer.WriteFailed());
  writer.Close();
}

}  // namespace
