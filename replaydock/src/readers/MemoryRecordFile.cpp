/*
 * Serves seeks and reads from bytes in memory.
 */
#include "MemoryRecordFile.h"

#include <algorithm>
#include <cstring>

namespace replaydock {

bool MemoryRecordFile::Seek(uint64_t offset) {
  if (offset > bytes_.size()) return false;
  position_ = offset;
  return true;
}

size_t MemoryRecordFile::Read(void* into, size_t bytes) {
  // Seek keeps the position within the size, so this cannot wrap; at the end it is 0.
  const size_t left = bytes_.size() - size_t(position_);
  const size_t count = std::min(bytes, left);
  if (count) std::memcpy(into, bytes_.data() + position_, count);
  position_ += count;
  return count;
}

}  // namespace replaydock
