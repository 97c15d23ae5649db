#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace replaydock {

// The connections that are neither a session nor a stream yet: those waiting for their first
// request and refused logins waiting out their delay. Each holds a thread, so they are bounded
// in all and for each client address: many clients, or one address opening connection after
// connection, hold no more threads than that.
class PendingConnections {
 public:
  static constexpr size_t kMax = 256;
  static constexpr size_t kPerAddressMax = 16;

  // False when either bound is reached: the caller closes the connection at once.
  bool Admit(uint32_t peer);
  void Release(uint32_t peer);

 private:
  std::mutex lock_;
  size_t total_ = 0;
  std::unordered_map<uint32_t, size_t> byPeer_;
};

// A connection's place among the pending ones, given up when it becomes a session or a stream
// or when its thread leaves.
class PendingPlace {
 public:
  PendingPlace(PendingConnections& pending, uint32_t peer) : pending_(&pending), peer_(peer) {}
  ~PendingPlace() { Leave(); }
  PendingPlace(const PendingPlace&) = delete;
  PendingPlace& operator=(const PendingPlace&) = delete;

  void Leave() {
    if (pending_) pending_->Release(peer_);
    pending_ = nullptr;
  }

 private:
  PendingConnections* pending_;
  uint32_t peer_;
};

}  // namespace replaydock
