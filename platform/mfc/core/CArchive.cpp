/*
 * Moves bytes between a caller and a CFile through one buffer, in the single direction fixed by
 * the mode. Read refills the buffer when it runs dry, and Write empties it through Flush when it
 * is full. Close ends both by flushing and letting go of the file, after which Read returns 0 and
 * Write does nothing.
 */
#include "mfc/core/CArchive.h"

#include <algorithm>
#include <cstring>

// At least 16 bytes, because with an empty buffer Write could never make progress.
CArchive::CArchive(CFile* file, unsigned mode, int bufferSize)
    : file_(file), mode_(mode), buffer_(static_cast<size_t>(std::max(bufferSize, 16))) {}

CArchive::~CArchive() {
  try {
    Close();
  } catch (const CFileException&) {
    // Nothing to report to from a destructor; callers that care call Close themselves.
  }
}

unsigned CArchive::Read(void* buffer, unsigned count) {
  if (!file_ || !IsLoading()) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  unsigned done = 0;
  while (done < count) {
    if (taken_ == used_) {
      // Only reached with the buffer empty, so order is kept: with 100 bytes held and a 4096-byte
      // buffer, a read of 5000 copies the 100, then reads 4900 directly.
      if (count - done >= buffer_.size()) {  // large reads go straight to the file
        const unsigned got = file_->Read(out + done, count - done);
        done += got;
        if (got == 0) break;
        continue;
      }
      used_ = file_->Read(buffer_.data(), static_cast<unsigned>(buffer_.size()));
      taken_ = 0;
      if (used_ == 0) break;
    }
    const size_t n = std::min<size_t>(used_ - taken_, count - done);
    std::memcpy(out + done, buffer_.data() + taken_, n);
    taken_ += n;
    done += static_cast<unsigned>(n);
  }
  return done;
}

void CArchive::Write(const void* buffer, unsigned count) {
  if (!file_ || !IsStoring()) return;
  const auto* in = static_cast<const unsigned char*>(buffer);
  while (count > 0) {
    // A full buffer is written only when more bytes arrive, so a last full buffer still waits for
    // Flush.
    if (used_ == buffer_.size()) Flush();
    const size_t n = std::min<size_t>(buffer_.size() - used_, count);
    std::memcpy(buffer_.data() + used_, in, n);
    used_ += n;
    in += n;
    count -= static_cast<unsigned>(n);
  }
}

CArchive& CArchive::operator<<(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                  static_cast<unsigned char>(bits >> 16),
                                  static_cast<unsigned char>(bits >> 24)};
  Write(bytes, sizeof bytes);
  return *this;
}

void CArchive::Flush() {
  if (!file_) return;
  if (IsStoring()) {
    const size_t pending = used_;
    // Cleared before the write: if it throws, a later Close, such as the destructor's, won't send
    // the same bytes again.
    used_ = 0;
    if (pending > 0) file_->Write(buffer_.data(), static_cast<unsigned>(pending));
  } else {
    // Give the unread bytes back to the file, so its position is where the reader stands.
    if (used_ > taken_) file_->Seek(-static_cast<std::int64_t>(used_ - taken_), CFile::current);
    used_ = taken_ = 0;
  }
}

void CArchive::Close() {
  Flush();
  file_ = nullptr;
}
