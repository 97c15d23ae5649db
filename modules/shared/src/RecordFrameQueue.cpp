/*
 * Copies pictures into a fixed set of slots and hands them out in arrival order. A slot goes from
 * Put through Oldest to Release, and its in-use flag keeps Put away from it all that time, so the
 * reader can use its data without the mutex. Clear must therefore not run while a slot from Oldest
 * is still being read.
 */
#include "RecordFrameQueue.h"

#include <cstring>

namespace camshared {

bool RecordFrameQueue::Put(const uint8_t* data, size_t length, int width, int height, float rate) {
  if (!data || length > kSlotBytes) return false;
  std::lock_guard<std::mutex> hold(mutex_);
  for (size_t i = 0; i < kSlots; ++i) {
    if (inUse_[i]) continue;
    RecordFrameSlot& slot = slots_[i];
    if (slot.data.size() < kSlotBytes) slot.data.resize(kSlotBytes);
    std::memcpy(slot.data.data(), data, length);
    slot.length = length;
    slot.width = width;
    slot.height = height;
    slot.rate = rate;
    inUse_[i] = true;
    queue_.push_back(&slot);
    return true;
  }
  return false;
}

RecordFrameSlot* RecordFrameQueue::Oldest() {
  std::lock_guard<std::mutex> hold(mutex_);
  return queue_.empty() ? nullptr : queue_.front();
}

void RecordFrameQueue::Release(RecordFrameSlot* slot) {
  std::lock_guard<std::mutex> hold(mutex_);
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (*it == slot) {
      queue_.erase(it);
      break;
    }
  }
  // The index comes from pointer distance, so slot must be one of this queue's own.
  inUse_[slot - slots_] = false;
}

void RecordFrameQueue::Clear() {
  std::lock_guard<std::mutex> hold(mutex_);
  queue_.clear();
  for (size_t i = 0; i < kSlots; ++i) {
    inUse_[i] = false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(slots_[i].data);
    slots_[i].length = 0;
  }
}

size_t RecordFrameQueue::Queued() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return queue_.size();
}

}  // namespace camshared
