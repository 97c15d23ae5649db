/*
 * Follows a recording without storing it: Take gathers each header across pieces, FinishHeader
 * judges it, and payload bytes are only counted off.
 */
#include "StreamFraming.h"

#include <algorithm>
#include <cstring>

namespace replaycall {

static_assert(sizeof(StreamFileHeader) == sizeof(StreamFrameHeader), "one header buffer serves both");

bool StreamFraming::Take(const void* data, size_t length) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  bytes_ += length;
  while (length > 0 && !broken_) {
    if (payloadLeft_ > 0) {
      // A payload of 100 bytes arriving in two pieces of 60 has 40 left after the first; the last
      // 20 of the second begin the next header.
      const size_t skip = std::min<size_t>(length, payloadLeft_);
      payloadLeft_ -= static_cast<uint32_t>(skip);
      bytes += skip;
      length -= skip;
      continue;
    }
    const size_t copy = std::min(length, sizeof header_ - headerHave_);
    std::memcpy(header_ + headerHave_, bytes, copy);
    headerHave_ += copy;
    bytes += copy;
    length -= copy;
    if (headerHave_ == sizeof header_) broken_ = !FinishHeader();
  }
  return !broken_;
}

bool StreamFraming::FinishHeader() {
  headerHave_ = 0;
  if (!fileHeaderDone_) {
    fileHeaderDone_ = true;
    return std::memcmp(header_, PB_MAGIC_FILE, 4) == 0;
  }
  StreamFrameHeader frame;
  std::memcpy(&frame, header_, sizeof frame);
  if (frame.length > PB_FRAME_PAYLOAD_MAX) return false;
  payloadLeft_ = frame.length;
  return true;
}

// Before the file header is complete this is false, so an empty stream does not count as whole.
bool StreamFraming::AtRecordEnd() const {
  return !broken_ && fileHeaderDone_ && headerHave_ == 0 && payloadLeft_ == 0;
}

}  // namespace replaycall
