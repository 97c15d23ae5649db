#pragma once
#include <functional>
#include <mutex>

namespace ferrylink {

// Hands out local tunnel ports 48888, 48889, ... 58888 and then 48888 again. One counter is
// shared by every client of the process.
class PortRotation {
 public:
  static constexpr int kFirstPort = 48888;
  static constexpr int kLastPort = 58888;
  // How many ports a setup tries before it gives up.
  static constexpr int kAttempts = 21;

  explicit PortRotation(int next = kFirstPort);
  int Take();

  // Offers ports from the rotation to start until it accepts one, at most kAttempts of them.
  // The accepted port, or -1.
  int OpenOnNextPort(const std::function<bool(int port)>& start);

  static PortRotation& Process();

 private:
  std::mutex lock_;
  int next_;
};

}  // namespace ferrylink
