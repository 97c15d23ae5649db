/*
 * Counts pending connections in all and by address under one lock; each Admit that returns true
 * needs exactly one Release with the same address.
 */
#include "PendingConnections.h"

namespace replaydock {

bool PendingConnections::Admit(uint32_t peer) {
  std::lock_guard<std::mutex> hold(lock_);
  if (total_ >= kMax) return false;
  size_t& fromPeer = byPeer_[peer];
  if (fromPeer >= kPerAddressMax) return false;
  ++fromPeer;
  ++total_;
  return true;
}

void PendingConnections::Release(uint32_t peer) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = byPeer_.find(peer);
  if (found == byPeer_.end()) return;
  // Addresses at zero are dropped, so the map never outgrows kMax entries.
  if (--found->second == 0) byPeer_.erase(found);
  --total_;
}

}  // namespace replaydock
