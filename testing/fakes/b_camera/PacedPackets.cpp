/*
 * Hands out queued payloads at a fixed pace to a caller that polls TakeDue. Set replaces the whole
 * queue and makes the first payload due at once.
 */
#include "b_camera/PacedPackets.h"

#include <windows.h>

namespace fakes {

void PacedPackets::Set(std::vector<std::string> payloads, uint32_t firstStamp, bool repeat) {
  std::lock_guard<std::mutex> hold(mutex_);
  payloads_.assign(payloads.begin(), payloads.end());
  repeat_ = repeat;
  stamp_ = firstStamp;
  nextTick_ = GetTickCount64();
}

bool PacedPackets::TakeDue(std::string* payload, uint32_t* stamp) {
  std::lock_guard<std::mutex> hold(mutex_);
  const uint64_t now = GetTickCount64();
  if (payloads_.empty() || now < nextTick_) return false;
  // After a long stall the pace starts afresh instead of sending a burst.
  nextTick_ = (now - nextTick_ > 1000 ? now : nextTick_) + intervalMs_;
  *payload = payloads_.front();
  *stamp = stamp_;
  // Stamps run on through repeats and wrap at 32 bits.
  stamp_ += stampStep_;
  // The copy goes to the back before the front is removed.
  if (repeat_) payloads_.push_back(payloads_.front());
  payloads_.pop_front();
  return true;
}

}  // namespace fakes
