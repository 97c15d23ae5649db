/*
 * Keeps a failure record for each client address and derives from it how long a refusal waits.
 * OnRefused creates or extends the record and OnLetIn drops it. Ages are unsigned differences, so
 * nowMs must come from one clock that never runs backwards.
 */
#include "RefusalBackoff.h"

#include <iterator>

namespace replaydock {

unsigned RefusalBackoff::OnRefused(uint32_t peer, uint64_t nowMs) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = addresses_.find(peer);
  if (found == addresses_.end()) {
    MakeRoomLocked(nowMs);
    found = addresses_.emplace(peer, Address{}).first;
  } else if (nowMs - found->second.lastRefusalMs >= kForgetMs) {
    found->second.backoff.Reset();
  }
  found->second.lastRefusalMs = nowMs;
  return found->second.backoff.OnFailure();
}

void RefusalBackoff::OnLetIn(uint32_t peer) {
  std::lock_guard<std::mutex> hold(lock_);
  addresses_.erase(peer);
}

void RefusalBackoff::MakeRoomLocked(uint64_t nowMs) {
  // Only a full table is swept. Expired addresses go first; if none has expired, the quietest one
  // is dropped, so one place is always free afterwards.
  if (addresses_.size() < kAddressesMax) return;
  for (auto it = addresses_.begin(); it != addresses_.end();) {
    it = nowMs - it->second.lastRefusalMs >= kForgetMs ? addresses_.erase(it) : std::next(it);
  }
  if (addresses_.size() < kAddressesMax) return;
  auto quietest = addresses_.begin();
  for (auto it = addresses_.begin(); it != addresses_.end(); ++it) {
    if (it->second.lastRefusalMs < quietest->second.lastRefusalMs) quietest = it;
  }
  addresses_.erase(quietest);
}

}  // namespace replaydock
