/*
 * Holds one frame with spare room in front, so PlaceHeader can prepend the wire header without
 * moving the payload.
 */
#include <cstring>
#include <new>

#include "MediaFrame.h"

namespace replaydock {

bool FrameBuffer::Allocate(size_t payloadCapacity) {
  storage_.reset(new (std::nothrow) uint8_t[kHeadroom + payloadCapacity]);
  // Capacity leaves out the headroom and is 0 after a failed allocation.
  capacity_ = storage_ ? payloadCapacity : 0;
  return storage_ != nullptr;
}

uint8_t* FrameBuffer::PlaceHeader(const MediaFrame& frame) {
  uint8_t* start = frame.payload - sizeof(StreamFrameHeader);
  std::memcpy(start, &frame.header, sizeof(StreamFrameHeader));
  return start;
}

}  // namespace replaydock
