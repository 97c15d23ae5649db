#pragma once
#include <cstddef>
#include <cstdint>

#include "PlaybackProtocol.h"

namespace replaycall {

// Follows the records of a stream as its bytes pass by in pieces of any size: the file header,
// then frames (header and payload). It tells whether the stream ended on a record's end, which
// is how a whole stream ends, and catches a stream that holds no recording.
class StreamFraming {
 public:
  // False once the bytes cannot be a stream: a first header without the file magic, or a frame
  // longer than any stream may hold.
  bool Take(const void* data, size_t length);
  // True when the bytes so far end with a whole record, the file header at least.
  bool AtRecordEnd() const;
  uint64_t Bytes() const { return bytes_; }

 private:
  bool FinishHeader();

  uint64_t bytes_ = 0;
  bool fileHeaderDone_ = false;
  unsigned char header_[sizeof(StreamFrameHeader)] = {};
  size_t headerHave_ = 0;   // bytes of the current header (file or frame) so far
  uint32_t payloadLeft_ = 0;
  bool broken_ = false;
};

}  // namespace replaycall
