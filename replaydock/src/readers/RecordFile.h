#pragma once
#include <cstddef>
#include <cstdint>

namespace replaydock {

// A record file opened for reading: the readers see files only through this, so the same
// reader code serves files on disk and bytes in memory (tests, fuzzing).
class RecordFile {
 public:
  virtual ~RecordFile() = default;
  virtual uint64_t Size() const = 0;
  virtual uint64_t Position() const = 0;
  // False when the offset lies beyond the end or the move failed.
  virtual bool Seek(uint64_t offset) = 0;
  // Reads up to `bytes`; returns how many were read (fewer only at the end or on an error).
  virtual size_t Read(void* into, size_t bytes) = 0;

  // True when exactly `bytes` were read.
  bool ReadExactly(void* into, size_t bytes) { return Read(into, bytes) == bytes; }
};

}  // namespace replaydock
