#pragma once
#include <deque>
#include <mutex>
#include <string>
#include <unordered_set>

namespace replaydock {

// The paths a server has listed in its record replies, which clients may then play by name
// wherever they lie. Bounded: the oldest go first. Letters compare without case.
class ListedPaths {
 public:
  static constexpr size_t kCapacity = 8192;

  void Add(const std::string& path);
  bool Contains(const std::string& path) const;

 private:
  mutable std::mutex lock_;
  std::deque<std::string> order_;
  std::unordered_set<std::string> keys_;
};

}  // namespace replaydock
