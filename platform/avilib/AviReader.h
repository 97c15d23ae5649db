#pragma once
// Reads the video stream of AVI 1.0 files such as AviWriter writes (pictures in "00dc" or
// "00db" chunks, an "idx1" index). A file is outside input: every size and offset is checked
// against the file, and a file that does not add up is refused or read no further.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class AviReader {
 public:
  // Null when the file cannot be opened or holds no readable video stream.
  static std::unique_ptr<AviReader> Open(const std::string& path);
  ~AviReader();
  AviReader(const AviReader&) = delete;
  AviReader& operator=(const AviReader&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  double FramesPerSecond() const { return framesPerSecond_; }
  uint32_t VideoFrames() const { return static_cast<uint32_t>(frames_.size()); }
  // Seconds of the whole stream.
  double Seconds() const { return frames_.size() / framesPerSecond_; }

  // The frame's bytes; false past the end or when the file cannot give them.
  bool ReadVideoFrame(uint32_t index, std::vector<uint8_t>* out);

  // A chunk larger than this is no picture: the file is broken.
  static constexpr uint32_t kLargestFrame = 16u << 20;

 private:
  struct Frame {
    uint64_t offset;  // of the chunk's data in the file
    uint32_t size;
  };
  explicit AviReader(std::FILE* file) : file_(file) {}
  bool ReadHeaders();
  bool ReadIndex(uint64_t moviData, uint64_t moviEnd, uint64_t indexAt, uint32_t indexSize);
  void ScanMovi(uint64_t moviData, uint64_t moviEnd);
  bool IsVideoChunk(const void* id) const;
  bool ReadAt(uint64_t offset, void* out, size_t length);
  bool ChunkAt(uint64_t offset, char id[4], uint32_t* size);

  std::FILE* file_;
  uint64_t fileSize_ = 0;
  int width_ = 0;
  int height_ = 0;
  double framesPerSecond_ = 25.0;
  char videoStream_[2] = {'0', '0'};
  std::vector<Frame> frames_;
};
