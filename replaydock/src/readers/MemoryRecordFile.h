/*
 * Implements RecordFile over a string it owns, with a read position that starts at 0.
 */
#pragma once
#include <string>

#include "RecordFile.h"

namespace replaydock {

// A record file held in memory.
class MemoryRecordFile : public RecordFile {
 public:
  explicit MemoryRecordFile(std::string bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_.size(); }
  uint64_t Position() const override { return position_; }
  bool Seek(uint64_t offset) override;
  size_t Read(void* into, size_t bytes) override;

 private:
  std::string bytes_;
  // Never above bytes_.size(): Seek refuses more and Read stops at the end.
  uint64_t position_ = 0;
};

}  // namespace replaydock
