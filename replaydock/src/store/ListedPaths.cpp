/*
 * Remembers a bounded number of paths under one lock. The set answers lookups and the deque keeps
 * the order of arrival; both hold the same lower-cased keys, so they must change together.
 */
#include "ListedPaths.h"

namespace replaydock {

namespace {
std::string Key(const std::string& path) {
  std::string key = path;
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return key;
}
}  // namespace

void ListedPaths::Add(const std::string& path) {
  if (path.empty()) return;
  std::string key = Key(path);
  std::lock_guard<std::mutex> hold(lock_);
  // A path added again keeps its old place in the queue and its age.
  if (!keys_.insert(key).second) return;
  order_.push_back(std::move(key));
  if (order_.size() > kCapacity) {
    keys_.erase(order_.front());
    order_.pop_front();
  }
}

bool ListedPaths::Contains(const std::string& path) const {
  std::lock_guard<std::mutex> hold(lock_);
  return keys_.count(Key(path)) != 0;
}

}  // namespace replaydock
