/*
 * Gathers small writes in a buffer and passes them to a raw file, which for real files is an owned
 * Win32 handle. bufferStart_ is the file offset of the buffer's first byte, and realEnd_ is the
 * furthest byte the raw file reported as written. The buffer is emptied when it is full or when a
 * seek, truncation or read needs the file itself. A failed write sets failed_, and only a
 * successful SeekTo lets writes go on.
 */
#include "AviFile.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "WidePath.h"

namespace tolvakit {

namespace {

class Win32AviFile : public AviRawFile {
 public:
  explicit Win32AviFile(HANDLE file) : file_(file) {}
  ~Win32AviFile() override { CloseHandle(file_); }

  bool Write(const void* bytes, uint32_t count, uint32_t* written) override {
    DWORD done = 0;
    const BOOL ok = WriteFile(file_, bytes, count, &done, nullptr);
    *written = done;
    // A short write counts as a failure even when WriteFile itself reports success.
    return ok && done == count;
  }
  bool Read(void* bytes, uint32_t count, uint32_t* read) override {
    DWORD done = 0;
    const BOOL ok = ReadFile(file_, bytes, count, &done, nullptr);
    *read = done;
    // At the end of the file ReadFile succeeds with 0 bytes, so callers have to check the count
    // too.
    return ok != 0;
  }
  bool SeekTo(uint64_t position) override {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(position);
    return SetFilePointerEx(file_, to, nullptr, FILE_BEGIN) != 0;
  }
  bool TruncateHere() override { return SetEndOfFile(file_) != 0; }

 private:
  HANDLE file_;
};

}  // namespace

std::unique_ptr<AviRawFile> OpenWin32AviFile(const std::string& path) {
  const std::wstring wide = WidePath(path.c_str());
  if (wide.empty()) return nullptr;
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<AviRawFile>(new Win32AviFile(file));
}

BufferedAviFile::BufferedAviFile(std::unique_ptr<AviRawFile> raw) : raw_(std::move(raw)) {
  buffer_.reserve(kBufferSize);
}

bool BufferedAviFile::Write(const void* bytes, size_t count) {
  if (failed_) return false;
  const uint8_t* next = static_cast<const uint8_t*>(bytes);
  // Bytes already buffered go out first, or the large block would land ahead of them.
  if (count >= kBufferSize) return Flush() && WriteThrough(next, count);
  while (count > 0) {
    // With 65530 bytes buffered, a write of 10 adds 6, flushes on the next round and buffers the
    // other 4.
    if (buffer_.size() == kBufferSize && !Flush()) return false;
    const size_t piece = std::min(count, kBufferSize - buffer_.size());
    buffer_.insert(buffer_.end(), next, next + piece);
    next += piece;
    count -= piece;
  }
  return true;
}

// A large block goes to the file as it is, without a copy through the buffer.
bool BufferedAviFile::WriteThrough(const uint8_t* bytes, size_t count) {
  while (count > 0) {
    // The raw file takes a 32-bit count, so larger blocks go out in pieces of at most 1 GiB.
    const uint32_t piece = static_cast<uint32_t>(std::min<size_t>(count, 1u << 30));
    uint32_t written = 0;
    const bool complete = raw_->Write(bytes, piece, &written);
    bufferStart_ += written;
    if (bufferStart_ > realEnd_) realEnd_ = bufferStart_;
    if (!complete) {
      failed_ = true;
      return false;
    }
    bytes += piece;
    count -= piece;
  }
  return true;
}

bool BufferedAviFile::Flush() {
  if (failed_) return false;
  if (buffer_.empty()) return true;
  uint32_t written = 0;
  const bool complete = raw_->Write(buffer_.data(), static_cast<uint32_t>(buffer_.size()), &written);
  // A partial write counts as well. The comparison keeps a rewrite near the start of the file,
  // such as a header, from lowering the end.
  if (bufferStart_ + written > realEnd_) realEnd_ = bufferStart_ + written;
  if (!complete) {
    failed_ = true;
    return false;
  }
  bufferStart_ += buffer_.size();
  buffer_.clear();
  return true;
}

bool BufferedAviFile::SeekTo(uint64_t position) {
  Flush();
  buffer_.clear();
  failed_ = false;
  if (!raw_->SeekTo(position)) {
    failed_ = true;
    return false;
  }
  bufferStart_ = position;
  return true;
}

bool BufferedAviFile::TruncateHere() {
  if (!Flush() || !raw_->TruncateHere()) return false;
  // After the flush bufferStart_ is the cut position, so bytes beyond it no longer count as
  // reached.
  if (realEnd_ > bufferStart_) realEnd_ = bufferStart_;
  return true;
}

bool BufferedAviFile::Read(void* bytes, uint32_t count, uint32_t* read) {
  *read = 0;
  // Reads and writes share the raw file's one position, so pending bytes must be written before
  // reading.
  if (!buffer_.empty() && !Flush()) return false;
  if (!raw_->Read(bytes, count, read)) return false;
  bufferStart_ += *read;
  return true;
}

}  // namespace tolvakit
