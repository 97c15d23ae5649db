#pragma once
#include <atomic>
#include <cstdint>

namespace wvtiming {

// Keeps the pictures of one camera that are decoded for its window to what a window can show.
// A camera that floods pictures would otherwise have every one decoded and take a whole core
// from the cameras beside it. The cap is a bucket of admissions: it refills at the display's
// rate and holds a short burst, so a healthy camera whose pictures arrive bunched up by the
// network never loses one. Pictures refused are counted. One caller thread at a time; the count
// may be read from any thread.
class PictureShowCap {
 public:
  // A window shows at most what the display refreshes: 60 pictures a second.
  static constexpr uint32_t kPicturesPerSecond = 60;
  // Pictures that may arrive at once (a second's worth of a 30-picture camera).
  static constexpr uint32_t kBurst = 30;

  explicit PictureShowCap(uint32_t picturesPerSecond = kPicturesPerSecond, uint32_t burst = kBurst);

  // True when a picture arriving at nowMs (a millisecond clock) is to be decoded and shown;
  // false when it is to be dropped before decoding, which counts it.
  bool Admit(uint64_t nowMs);
  uint64_t Dropped() const { return dropped_; }

 private:
  const uint32_t perSecond_;
  const uint64_t capacity_;  // in thousandths of a picture
  uint64_t tokens_;
  uint64_t lastMs_ = 0;
  bool started_ = false;
  std::atomic<uint64_t> dropped_{0};
};

}  // namespace wvtiming
