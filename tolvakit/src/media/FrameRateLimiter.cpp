/*
 * Spaces frames by integer division, so 30 a second means 33 ms and a rate above 1000 means no
 * spacing at all.
 */
#include "FrameRateLimiter.h"

namespace tolvakit {

bool CFrameRateLimiter::WouldAllow() const {
  return !anyAllowed_ || framesPerSecond_ == 0 || clock_() - lastAllowed_ >= 1000 / framesPerSecond_;
}

bool CFrameRateLimiter::Allow() {
  const uint32_t now = clock_();
  if (anyAllowed_ && framesPerSecond_ != 0 && now - lastAllowed_ < 1000 / framesPerSecond_) return false;
  lastAllowed_ = now;
  anyAllowed_ = true;
  return true;
}

}  // namespace tolvakit
