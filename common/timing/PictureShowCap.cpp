#include "PictureShowCap.h"

namespace wvtiming {

namespace {
constexpr uint64_t kOne = 1000;  // one picture, in the bucket's thousandths
}  // namespace

PictureShowCap::PictureShowCap(uint32_t picturesPerSecond, uint32_t burst)
    : perSecond_(picturesPerSecond ? picturesPerSecond : 1), capacity_(static_cast<uint64_t>(burst ? burst : 1) * kOne), tokens_(capacity_) {}

bool PictureShowCap::Admit(uint64_t nowMs) {
  if (started_ && nowMs > lastMs_) {
    // perSecond pictures a second: perSecond thousandths a millisecond. A long pause fills the
    // bucket, never more.
    const uint64_t elapsed = nowMs - lastMs_;
    const uint64_t room = capacity_ - tokens_;
    const uint64_t refill = elapsed >= room ? room : elapsed * perSecond_;
    tokens_ = refill >= room ? capacity_ : tokens_ + refill;
  }
  if (!started_ || nowMs > lastMs_) lastMs_ = nowMs;
  started_ = true;
  if (tokens_ >= kOne) {
    tokens_ -= kOne;
    return true;
  }
  ++dropped_;
  return false;
}

}  // namespace wvtiming
