#pragma once
// A camera's sound as the fakes send it: payloads handed out one every interval, in order,
// each with its time stamp; with repeat they go round for ever. Thread-safe.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace fakes {

class PacedPackets {
 public:
  // Each payload's stamp is the previous one's plus stampStep.
  PacedPackets(uint64_t intervalMs, uint32_t stampStep) : intervalMs_(intervalMs), stampStep_(stampStep) {}

  void Set(std::vector<std::string> payloads, uint32_t firstStamp, bool repeat);
  // The next payload and its stamp when one is due now.
  bool TakeDue(std::string* payload, uint32_t* stamp);

 private:
  const uint64_t intervalMs_;
  const uint32_t stampStep_;
  std::mutex mutex_;
  std::deque<std::string> payloads_;
  bool repeat_ = false;
  uint32_t stamp_ = 0;
  uint64_t nextTick_ = 0;
};

}  // namespace fakes
