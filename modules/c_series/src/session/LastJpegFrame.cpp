#include "LastJpegFrame.h"

#include <cstring>

#include "SnapshotFile.h"

namespace cseries {
namespace {

// Start of image followed by a marker: every JPEG picture begins so, no H.264 frame does.
bool StartsAsJpeg(const uint8_t* data, size_t length) {
  return length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

}  // namespace

void LastJpegFrame::Offer(const uint8_t* data, size_t length) {
  if (!data || !StartsAsJpeg(data, length)) return;
  std::lock_guard<std::mutex> hold(mutex_);
  if (length > kMostBytes) {
    length_ = 0;
    return;
  }
  if (bytes_.empty()) bytes_.resize(kMostBytes);
  std::memcpy(bytes_.data(), data, length);
  length_ = length;
}

void LastJpegFrame::Forget() {
  std::lock_guard<std::mutex> hold(mutex_);
  length_ = 0;
}

bool LastJpegFrame::Save(const char* path) {
  if (!path) return false;
  std::lock_guard<std::mutex> hold(mutex_);
  if (length_ == 0) return false;
  return camshared::WriteSnapshotFile(path, bytes_.data(), length_);
}

}  // namespace cseries
