/*
 * Manages one allocation in which start_ and length_ mark the valid bytes; free space is what lies
 * behind them. Writes go through Reserve, which grows the allocation or shifts the bytes forward,
 * while Remove and Trim only move the marks. Pointers from Data or FreeStart are therefore stale
 * after a call that grows, shifts or releases.
 */
#include "LineBuffer.h"

#include <cstring>
#include <new>

#include "LogSink.h"

namespace tolvakit {

int CLineBuffer::SetBufferSize(int32_t initialSize, int32_t largest) {
  if (data_ || initialSize <= 0) return -1;
  data_ = new (std::nothrow) uint8_t[initialSize];
  if (!data_) {
    TK_LOG(kLogFailure, "fail CLineBuffer::SetBufferSize,nInitSize=%d", initialSize);
    return -1;
  }
  capacity_ = initialSize;
  largest_ = largest > initialSize ? largest : initialSize;
  start_ = length_ = 0;
  return 0;
}

int CLineBuffer::Reset(int32_t size) {
  start_ = length_ = 0;
  // A sufficient allocation is kept with its existing ceiling, so repeated resets cost no
  // allocation.
  if (capacity_ >= size) return 0;
  Release();
  return SetBufferSize(size, kDefaultCeiling);
}

void CLineBuffer::Release() {
  delete[] data_;
  data_ = nullptr;
  capacity_ = largest_ = start_ = length_ = 0;
}

int32_t CLineBuffer::Reserve(int32_t count) {
  if (count <= 0) return 0;
  if (!data_ && SetBufferSize(2048, kDefaultCeiling) != 0) return 0;
  const int64_t needed = static_cast<int64_t>(length_) + count;
  if (needed > capacity_) {
    if (needed > largest_) return 0;
    // Rounds up to a multiple of 8192, so 9000 needed bytes give 16384; the ceiling may then
    // reduce this, but never below what is needed.
    int64_t size = (needed + 8191) / 8192 * 8192;
    if (size > largest_) size = largest_;
    uint8_t* grown = new (std::nothrow) uint8_t[size];
    if (!grown) {
      TK_LOG(kLogFailure, "fail new BYTE[%d]", static_cast<int>(size));
      return 0;
    }
    std::memcpy(grown, data_ + start_, static_cast<size_t>(length_));
    delete[] data_;
    data_ = grown;
    capacity_ = static_cast<int32_t>(size);
    start_ = 0;
  }
  // The capacity suffices but removed bytes still occupy the front. With capacity 2048, start 1500
  // and length 500, only 48 bytes are free until the move makes it 1548.
  if (capacity_ - start_ - length_ < count) {
    std::memmove(data_, data_ + start_, static_cast<size_t>(length_));
    start_ = 0;
  }
  return FreeSize();
}

int32_t CLineBuffer::Write(const void* bytes, int32_t count) {
  if (count <= 0 || !bytes) return 0;
  if (Reserve(count) < count) return 0;
  std::memcpy(data_ + start_ + length_, bytes, static_cast<size_t>(count));
  length_ += count;
  return count;
}

int32_t CLineBuffer::Remove(int32_t count) {
  if (count <= 0) return 0;
  if (count >= length_) count = length_;
  start_ += count;
  length_ -= count;
  // An emptied buffer regains its whole capacity without copying anything.
  if (length_ == 0) start_ = 0;
  return count;
}

int32_t CLineBuffer::Trim(int32_t count) {
  if (count <= 0) return 0;
  if (count >= length_) count = length_;
  length_ -= count;
  if (length_ == 0) start_ = 0;
  return count;
}

int32_t CLineBuffer::WriteByte(uint8_t byte) { return Write(&byte, 1); }

int CLineBuffer::WriteNull(int32_t n) {
  // Summed in 64 bits so that a huge n cannot wrap past the check.
  if (n < 0 || static_cast<int64_t>(start_) + length_ + n > capacity_) return -1;
  length_ += n;
  return 0;
}

}  // namespace tolvakit
