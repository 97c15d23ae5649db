#pragma once
#include <cstddef>
#include <cstdint>

#include "AviRecorder.h"

namespace cseries {

// A session's frame measurement: reads each JPEG frame's picture size from its header and hands
// the frame with its size to the recorder. A frame whose header cannot be read is neither
// measured nor recorded.
class CRtspJpgVideo {
 public:
  // False when the header could not be read.
  bool Draw(const uint8_t* data, size_t length, camshared::CAviRecorder* recorder);
  void Reset();
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool FrameSeen() const { return frameSeen_; }

 private:
  int width_ = 0;
  int height_ = 0;
  bool frameSeen_ = false;
};

}  // namespace cseries
