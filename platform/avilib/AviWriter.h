#pragma once
// Writes AVI 1.0 files: one video stream of ready-made frames (e.g. JPEG pictures under
// "MJPG") and optionally one PCM audio stream. The headers and the index are written when the
// file is closed, with the formats last set, so formats may change while frames are written.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class AviWriter {
 public:
  // The file is created (or overwritten); null when it cannot be.
  static std::unique_ptr<AviWriter> OpenOutput(const std::string& path);
  ~AviWriter();  // closes the file when Close was not called
  AviWriter(const AviWriter&) = delete;
  AviWriter& operator=(const AviWriter&) = delete;

  void SetVideo(int width, int height, double framesPerSecond, const char fourcc[4]);
  // format 1 is PCM.
  void SetAudio(int channels, int samplesPerSecond, int bitsPerSample, int format);

  // RIFF sizes are 32-bit and many readers stop at 2 GiB: a file never grows past this.
  static constexpr uint64_t kLargestFile = 0x7FF00000;
  // A smaller limit for this file (never above kLargestFile).
  void SetSizeLimit(uint64_t bytes);
  // Whether a chunk of this many bytes still fits, with its index entry, under the limit.
  bool HasRoomFor(size_t length) const;

  bool WriteVideoFrame(const void* data, size_t length);
  // Needs SetAudio first.
  bool WriteAudio(const void* data, size_t length);

  // Writes the index and the final headers. False when anything could not be written.
  bool Close();

  uint32_t VideoFrames() const { return videoFrames_; }
  uint64_t AudioBytes() const { return audioBytes_; }

 private:
  explicit AviWriter(std::FILE* file) : file_(file) {}
  bool WriteChunk(const char id[4], const void* data, size_t length);
  bool WriteHeaders();

  struct IndexEntry {
    char id[4];
    uint32_t flags;
    uint32_t offset;  // from the "movi" list's type field
    uint32_t size;
  };

  std::FILE* file_;
  bool failed_ = false;
  int width_ = 0;
  int height_ = 0;
  double framesPerSecond_ = 25.0;
  char fourcc_[4] = {'M', 'J', 'P', 'G'};
  bool hasAudio_ = false;
  int channels_ = 1;
  int samplesPerSecond_ = 8000;
  int bitsPerSample_ = 16;
  int audioFormat_ = 1;
  uint32_t videoFrames_ = 0;
  uint64_t audioBytes_ = 0;
  uint32_t largestVideoChunk_ = 0;
  uint32_t largestAudioChunk_ = 0;
  uint64_t moviEnd_ = 0;  // file offset after the last chunk
  uint64_t sizeLimit_ = kLargestFile;
  std::vector<IndexEntry> index_;
};
