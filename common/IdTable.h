#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace wv {

// Objects handed to the outside as 32-bit IDs instead of addresses. IDs run from 0x10000 to
// 0x7FFFFFFF, are never reused while their object is in the table, and every lookup takes a
// reference under the lock, so an object lives until its last user lets go.
template <class T>
class IdTable {
 public:
  static constexpr uint32_t kFirstId = 0x10000;
  static constexpr uint32_t kLastId = 0x7FFFFFFF;

  explicit IdTable(size_t capacity = kLastId - kFirstId + 1) : capacity_(capacity) {}

  // Calls make(id) under the lock and keeps what it returns; 0 when the table is full or make
  // returned nothing.
  template <class Make>
  uint32_t Add(Make make) {
    std::lock_guard<std::mutex> hold(lock_);
    if (items_.size() >= capacity_) return 0;
    while (items_.count(next_)) Advance();
    const uint32_t id = next_;
    std::shared_ptr<T> item = make(id);
    if (!item) return 0;
    items_.emplace(id, std::move(item));
    Advance();
    return id;
  }

  std::shared_ptr<T> Find(uint32_t id) const {
    std::lock_guard<std::mutex> hold(lock_);
    auto found = items_.find(id);
    return found == items_.end() ? nullptr : found->second;
  }

  std::shared_ptr<T> Remove(uint32_t id) {
    std::lock_guard<std::mutex> hold(lock_);
    auto found = items_.find(id);
    if (found == items_.end()) return nullptr;
    std::shared_ptr<T> item = std::move(found->second);
    items_.erase(found);
    return item;
  }

  std::vector<std::shared_ptr<T>> Snapshot() const {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::shared_ptr<T>> all;
    all.reserve(items_.size());
    for (const auto& entry : items_) all.push_back(entry.second);
    return all;
  }

  // Empties the table and gives what it held, so the caller can end the objects outside the lock.
  std::vector<std::shared_ptr<T>> TakeAll() {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::shared_ptr<T>> all;
    all.reserve(items_.size());
    for (auto& entry : items_) all.push_back(std::move(entry.second));
    items_.clear();
    return all;
  }

  size_t Size() const {
    std::lock_guard<std::mutex> hold(lock_);
    return items_.size();
  }

 private:
  void Advance() { next_ = next_ == kLastId ? kFirstId : next_ + 1; }

  mutable std::mutex lock_;
  std::map<uint32_t, std::shared_ptr<T>> items_;
  uint32_t next_ = kFirstId;
  size_t capacity_;
};

}  // namespace wv
