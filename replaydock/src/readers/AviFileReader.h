#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "MediaFrame.h"
#include "RecordFile.h"

namespace replaydock {

// What a stream made from an ".avi" file tells its client.
struct AviMediaInfo {
  uint32_t hours = 0;
  uint32_t minutes = 0;
  uint32_t seconds = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t audioFlag = PB_AUDIO_G711;  // PB_AUDIO_G726 or PB_AUDIO_G711
};

// Reads an ".avi" record file with H.264 ("x264") video and G.726 or G.711 audio, laid out
// in one fixed order, and hands out its chunks as stream frames: video as "HXVF" (flag 1 for
// a key frame), audio as "HXAF" with the four-byte audio prefix.
class AviFileReader {
 public:
  // Null on failure, with the reason in *error (kReaderCannotOpen for no file, kReaderBadArgument for another codec,
  // kReaderBadAviHeader for a layout it cannot use, kReaderNoMemory).
  static std::unique_ptr<AviFileReader> Open(std::unique_ptr<RecordFile> file, uint32_t* error);

  const AviMediaInfo& Info() const { return info_; }
  StreamFileHeader StreamHeader() const;
  uint64_t DurationMs() const { return durationMs_; }
  bool HasIndex() const { return hasIndex_; }

  // False at the end: a chunk of another id, a short read, or a chunk longer than the buffer.
  bool NextFrame(MediaFrame* frame);
  // 0 after moving to the first key frame at or after the target; -1 without an index or
  // without such a key frame; kReaderBeyondDuration for a target past the duration.
  int64_t SeekMs(int64_t targetMs);

  uint64_t Position() const { return file_->Position(); }
  uint64_t Size() const { return file_->Size(); }

 private:
  struct KeyFrame {
    uint32_t offset;
    uint32_t timeMs;
  };

  AviFileReader() = default;
  uint32_t ReadHeaders();
  uint32_t ReadIndex(uint64_t moviStart, uint32_t moviSize);

  std::unique_ptr<RecordFile> file_;
  AviMediaInfo info_;
  uint32_t msPerFrame_ = 0;
  uint64_t videoClockMs_ = 0;
  uint64_t audioClockMs_ = 0;
  uint64_t durationMs_ = 0;
  bool hasIndex_ = false;
  std::vector<KeyFrame> keyFrames_;
  FrameBuffer buffer_;
};

}  // namespace replaydock
