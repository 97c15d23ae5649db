#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "RecordFile.h"

namespace replaydock {

// A record file on disk, opened for reading only.
class Win32RecordFile : public RecordFile {
 public:
  // Null when the file cannot be opened, or when the path leads through a link to another.
  static std::unique_ptr<Win32RecordFile> Open(const std::string& path);
  ~Win32RecordFile() override;

  uint64_t Size() const override { return size_; }
  uint64_t Position() const override { return position_; }
  bool Seek(uint64_t offset) override;
  size_t Read(void* into, size_t bytes) override;

 private:
  Win32RecordFile(HANDLE file, uint64_t size) : file_(file), size_(size) {}
  HANDLE file_;
  uint64_t size_;
  uint64_t position_ = 0;
};

}  // namespace replaydock
