#pragma once
// A byte ring of fixed size that holds at most size - 1 bytes (equal offsets mean empty).
#include <cstdint>

namespace tolvakit {

class CByteRing {
 public:
  CByteRing() = default;
  ~CByteRing() { Free(); }
  CByteRing(const CByteRing&) = delete;
  CByteRing& operator=(const CByteRing&) = delete;

  // 0, or -1 for size 0 (or when the memory cannot be had).
  int Allocate(uint32_t size);
  void Free();
  uint32_t FreeSpace() const;
  uint32_t Used() const;
  // 0, or -1 (nothing written) unless count is smaller than the free space.
  int Write(const void* bytes, uint32_t count, uint32_t* written);
  // 0, or -1 (nothing read) when fewer than count bytes are held.
  int Read(void* destination, uint32_t count, uint32_t* read);

  uint32_t WriteOffset() const { return write_; }
  uint32_t ReadOffset() const { return read_; }

 private:
  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t write_ = 0;
  uint32_t read_ = 0;
};

}  // namespace tolvakit
