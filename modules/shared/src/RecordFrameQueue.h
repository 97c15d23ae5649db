#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

// Pictures on their way from the video thread to the record thread: five slots of up to 1 MiB,
// reused in turn. A picture that finds no free slot is not recorded (the writer is behind).
namespace camshared {

struct RecordFrameSlot {
  std::vector<uint8_t> data;
  size_t length = 0;
  int width = 0;
  int height = 0;
  float rate = 0;  // frames per second measured at arrival
};

class RecordFrameQueue {
 public:
  static constexpr size_t kSlots = 5;
  static constexpr size_t kSlotBytes = 1048576;

  // False when the picture is too long or every slot is busy.
  bool Put(const uint8_t* data, size_t length, int width, int height, float rate);
  // The oldest queued slot, still in use until Release; null when none waits.
  RecordFrameSlot* Oldest();
  void Release(RecordFrameSlot* slot);
  // Forgets every queued picture and frees the slots' memory.
  void Clear();
  size_t Queued() const;

 private:
  mutable std::mutex mutex_;
  RecordFrameSlot slots_[kSlots];
  bool inUse_[kSlots] = {};
  std::deque<RecordFrameSlot*> queue_;  // oldest first
};

}  // namespace camshared

// The B-series module names the shared parts as its own.
namespace bseries {
using namespace camshared;
}  // namespace bseries
