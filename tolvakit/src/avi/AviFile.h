#pragma once
// The files under the AVI writer: a raw file (the Win32 one, or a test's) and a 64 KB write
// buffer over it that knows how far its bytes really reached the file.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolvakit {

class AviRawFile {
 public:
  virtual ~AviRawFile() = default;
  // False when not every byte was written; *written says how many were.
  virtual bool Write(const void* bytes, uint32_t count, uint32_t* written) = 0;
  virtual bool Read(void* bytes, uint32_t count, uint32_t* read) = 0;
  virtual bool SeekTo(uint64_t position) = 0;
  // Cuts the file at the current position.
  virtual bool TruncateHere() = 0;
};

// Creates or truncates the file (UTF-8 path) for reading and writing; null when it cannot.
using AviFileOpener = std::function<std::unique_ptr<AviRawFile>(const std::string& path)>;
std::unique_ptr<AviRawFile> OpenWin32AviFile(const std::string& path);

class BufferedAviFile {
 public:
  static constexpr size_t kBufferSize = 64 * 1024;

  explicit BufferedAviFile(std::unique_ptr<AviRawFile> raw);

  // False when bytes could not reach the file (now or from an earlier write still buffered);
  // the file then takes no more writes until the next SeekTo.
  bool Write(const void* bytes, size_t count);
  bool Flush();
  // Flushes (bytes that cannot be written are dropped: RealEnd tells how far the file got), then
  // moves to position and takes writes again.
  bool SeekTo(uint64_t position);
  bool TruncateHere();
  // Reads from the raw file at its current position (after SeekTo).
  bool Read(void* bytes, uint32_t count, uint32_t* read);

  uint64_t Position() const { return bufferStart_ + buffer_.size(); }
  // The furthest offset that bytes really reached.
  uint64_t RealEnd() const { return realEnd_; }
  bool Failed() const { return failed_; }

 private:
  bool WriteThrough(const uint8_t* bytes, size_t count);

  std::unique_ptr<AviRawFile> raw_;
  std::vector<uint8_t> buffer_;
  uint64_t bufferStart_ = 0;
  uint64_t realEnd_ = 0;
  bool failed_ = false;
};

}  // namespace tolvakit
