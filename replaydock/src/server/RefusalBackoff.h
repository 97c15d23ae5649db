#pragma once
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "auth/LoginBackoff.h"

namespace replaydock {

// How long each refused login waits before its answer, by client address: the suite's login
// curve (1 s after the first refusal, doubling with each further one, at most 30 s). A login
// let in, or an address quiet for kForgetMs, starts over. At most kAddressesMax addresses are
// kept; the one quiet longest makes room for a new one.
class RefusalBackoff {
 public:
  static constexpr size_t kAddressesMax = 4096;
  static constexpr uint64_t kForgetMs = 10 * 60 * 1000;

  // Records a refusal at nowMs; gives the milliseconds its answer waits.
  unsigned OnRefused(uint32_t peer, uint64_t nowMs);
  void OnLetIn(uint32_t peer);

 private:
  struct Address {
    wvauth::LoginBackoff backoff;
    uint64_t lastRefusalMs = 0;
  };
  void MakeRoomLocked(uint64_t nowMs);

  std::mutex lock_;
  std::unordered_map<uint32_t, Address> addresses_;
};

}  // namespace replaydock
