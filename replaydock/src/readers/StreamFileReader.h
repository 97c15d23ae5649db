#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "MediaFrame.h"
#include "RecordFile.h"

namespace replaydock {

// Reads a ".264" record file frame by frame: a StreamFileHeader, frames, and an optional
// index trailer in the last 200016 bytes. With a trailer the frames end where it begins.
class StreamFileReader {
 public:
  // Null on failure, with the reason in *error (kReaderCannotOpen for no file, kReaderNoTrailerPosition for a file too short
  // to hold a trailer, kReaderNoMemory).
  static std::unique_ptr<StreamFileReader> Open(std::unique_ptr<RecordFile> file,
                                                uint32_t* error);

  const StreamFileHeader& Header() const { return header_; }
  uint32_t DurationSeconds() const { return durationSeconds_; }
  bool HasIndex() const { return !index_.empty(); }

  // The next frame as stored; false at the end of the frames or on a short read.
  bool NextFrame(MediaFrame* frame);
  // Moves to the first indexed frame at or after percent of the duration; without an index
  // nothing moves.
  void SeekPercent(uint32_t percent);

  uint64_t Position() const { return file_->Position(); }
  uint64_t Size() const { return file_->Size(); }

 private:
  StreamFileReader() = default;
  void ReadIndex();

  std::unique_ptr<RecordFile> file_;
  StreamFileHeader header_{};
  uint32_t durationSeconds_ = 0;
  uint64_t dataEnd_ = 0;
  std::vector<FrameIndexEntry> index_;
  FrameBuffer buffer_;
};

}  // namespace replaydock
