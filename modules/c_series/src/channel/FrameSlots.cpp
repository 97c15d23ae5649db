/*
 * Claims a slot atomically, copies the frame outside the lock, then queues the slot's index under
 * it; DeliverOldest frees the slot after its callback.
 */
#include "FrameSlots.h"

#include <cstring>

namespace cseries {

FrameSlots::FrameSlots() : lock_("device_CPtrList") {
  for (size_t i = 0; i < kSlots; ++i) {
    data_[i].assign(kSlotBytes, 0);
    inUse_[i].store(false);
  }
}

bool FrameSlots::Put(const uint8_t* data, size_t length) {
  if (!data || length == 0 || length > kSlotBytes) {
    // An empty frame is refused without being counted.
    if (length > kSlotBytes) ++dropped_;
    return false;
  }
  for (size_t i = 0; i < kSlots; ++i) {
    bool expected = false;
    if (!inUse_[i].compare_exchange_strong(expected, true, std::memory_order_acq_rel)) continue;
    std::memcpy(data_[i].data(), data, length);
    length_[i] = length;
    camshared::NamedMutexHold hold(lock_);
    // Queued only after the copy, so the reader never meets a half-written slot.
    queue_.push_back(static_cast<int>(i));
    return true;
  }
  ++dropped_;
  return false;
}

size_t FrameSlots::Queued() const {
  camshared::NamedMutexHold hold(lock_);
  return queue_.size();
}

}  // namespace cseries
