#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "NamedMutex.h"

namespace cseries {

// The camera's frames on their way from the camera's thread to the channel's delivery thread:
// eight slots of 307,200 bytes, allocated once. A frame finds the first free slot; one that
// finds none, or that is larger than a slot, is dropped (and counted).
class FrameSlots {
 public:
  static constexpr size_t kSlots = 8;
  static constexpr size_t kSlotBytes = 307200;

  FrameSlots();
  FrameSlots(const FrameSlots&) = delete;
  FrameSlots& operator=(const FrameSlots&) = delete;

  // False when the frame was dropped.
  bool Put(const uint8_t* data, size_t length);
  // Hands the oldest queued frame to deliver and frees its slot; false when none waits.
  template <class Deliver>
  bool DeliverOldest(Deliver deliver) {
    int slot;
    {
      camshared::NamedMutexHold hold(lock_);
      if (queue_.empty()) return false;
      slot = queue_.front();
    }
    deliver(data_[slot].data(), length_[slot]);
    {
      camshared::NamedMutexHold hold(lock_);
      queue_.pop_front();
    }
    inUse_[slot].store(false, std::memory_order_release);
    return true;
  }
  size_t Queued() const;
  uint64_t Dropped() const { return dropped_; }

 private:
  // Every channel's queue (and nothing else) takes this process-wide lock.
  mutable camshared::NamedMutex lock_;
  std::vector<uint8_t> data_[kSlots];
  size_t length_[kSlots] = {};
  std::atomic<bool> inUse_[kSlots];
  std::deque<int> queue_;  // oldest first
  std::atomic<uint64_t> dropped_{0};
};

}  // namespace cseries
