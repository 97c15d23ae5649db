#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace cseries {

// The camera's last JPEG picture as received, which a snapshot writes. A camera may also send
// frames of other kinds (H.264): those are never written under a picture's name, so they leave
// the last JPEG picture in place.
class LastJpegFrame {
 public:
  static constexpr size_t kMostBytes = 1048576;

  // Keeps a copy of a JPEG frame of at most kMostBytes; a larger JPEG frame forgets the one kept
  // (it is no longer the camera's latest picture). Frames of other kinds change nothing.
  void Offer(const uint8_t* data, size_t length);
  void Forget();
  // Writes the kept picture; false when there is none or the file cannot be written whole.
  bool Save(const char* path);

 private:
  std::mutex mutex_;
  std::vector<uint8_t> bytes_;
  size_t length_ = 0;
};

}  // namespace cseries
