/*
 * Moves bytes through a fixed buffer with a read and a write offset that wrap at its size. Write
 * and Read take a whole request or nothing, each copying in up to two pieces around the end. There
 * is no lock here, so callers on several threads must bring their own.
 */
#include "ByteRing.h"

#include <cstring>
#include <new>

namespace tolvakit {

int CByteRing::Allocate(uint32_t size) {
  if (size == 0) return -1;
  Free();
  data_ = new (std::nothrow) uint8_t[size]();
  if (!data_) return -1;
  size_ = size;
  return 0;
}

void CByteRing::Free() {
  delete[] data_;
  data_ = nullptr;
  size_ = write_ = read_ = 0;
}

uint32_t CByteRing::FreeSpace() const {
  if (!data_) return 0;
  if (write_ < read_) return read_ - write_;
  return read_ - write_ + size_;
}

uint32_t CByteRing::Used() const {
  if (!data_ || write_ == read_) return 0;
  if (read_ < write_) return write_ - read_;
  return write_ - read_ + size_;
}

int CByteRing::Write(const void* bytes, uint32_t count, uint32_t* written) {
  if (written) *written = 0;
  // Refusing a count equal to the free space keeps a full ring from looking empty.
  if (!data_ || count >= FreeSpace() || (count > 0 && !bytes)) return -1;
  // With size 8, read_ 2 and write_ 6, writing 3 bytes puts 2 at the end and 1 at the start, and
  // write_ becomes 9 % 8 = 1.
  const uint32_t first = count < size_ - write_ ? count : size_ - write_;
  std::memcpy(data_ + write_, bytes, first);
  std::memcpy(data_, static_cast<const uint8_t*>(bytes) + first, count - first);
  write_ = (write_ + count) % size_;
  if (written) *written = count;
  return 0;
}

int CByteRing::Read(void* destination, uint32_t count, uint32_t* read) {
  if (read) *read = 0;
  if (!data_ || Used() < count || (count > 0 && !destination)) return -1;
  const uint32_t first = count < size_ - read_ ? count : size_ - read_;
  std::memcpy(destination, data_ + read_, first);
  std::memcpy(static_cast<uint8_t*>(destination) + first, data_, count - first);
  read_ = (read_ + count) % size_;
  if (read) *read = count;
  return 0;
}

}  // namespace tolvakit
