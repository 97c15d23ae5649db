#pragma once
// The SDK's growable byte buffer: one run of valid bytes inside an allocation that grows on
// demand up to a ceiling. A producer may write straight into the free space behind the valid
// bytes and then commit what it wrote with WriteNull.
#include <cstdint>

namespace tolvakit {

class CLineBuffer {
 public:
  static constexpr int32_t kDefaultCeiling = 524288;

  CLineBuffer() = default;
  ~CLineBuffer() { delete[] data_; }
  CLineBuffer(const CLineBuffer&) = delete;
  CLineBuffer& operator=(const CLineBuffer&) = delete;

  // An empty buffer of initialSize bytes that may grow to max(initialSize, largest): 0, or -1
  // when there is an allocation already or it cannot be made.
  int SetBufferSize(int32_t initialSize, int32_t largest);
  // Empties the buffer; an allocation smaller than size is replaced by one of that size.
  int Reset(int32_t size);
  // Appends and returns count, or 0 (buffer unchanged) when the bytes cannot be taken.
  int32_t Write(const void* bytes, int32_t count);
  int32_t WriteByte(uint8_t byte);
  // Makes room for count bytes behind the valid bytes (growing within the ceiling, or moving the
  // valid bytes to the front) so a producer can fill FreeStart() directly: the free size then,
  // at least count, or 0 when the room cannot be made (the buffer is unchanged).
  int32_t Reserve(int32_t count);
  // Commits n bytes a producer wrote into the free space: 0, or -1 when they do not fit.
  int WriteNull(int32_t n);
  // Takes count bytes (at most all) off the front, as a consumer that used them; returns how
  // many went. The rest stays where it is until a write needs the room.
  int32_t Remove(int32_t count);
  // Takes count bytes (at most all) off the end.
  int32_t Trim(int32_t count);
  // Frees the allocation (the buffer is then as new).
  void Release();

  uint8_t* Data() const { return data_ ? data_ + start_ : nullptr; }
  int32_t Length() const { return length_; }
  uint8_t* FreeStart() const { return data_ ? data_ + start_ + length_ : nullptr; }
  int32_t FreeSize() const { return capacity_ - start_ - length_; }
  int32_t Capacity() const { return capacity_; }
  int32_t Largest() const { return largest_; }
  int32_t Start() const { return start_; }

 private:
  uint8_t* data_ = nullptr;
  int32_t capacity_ = 0;
  int32_t largest_ = 0;
  int32_t start_ = 0;
  int32_t length_ = 0;
};

}  // namespace tolvakit
