#pragma once
// A buffered reader or writer on an open CFile. Errors of the file come through as
// CFileException. A storing archive must be Flushed or Closed for its last bytes to reach the
// file; the destructor only tries, and cannot report a failure.
#include <cstdint>
#include <vector>

#include "mfc/core/CFile.h"

class CArchive {
 public:
  enum Mode { store = 0, load = 1 };

  CArchive(CFile* file, unsigned mode, int bufferSize = 4096);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsLoading() const { return mode_ == load; }
  bool IsStoring() const { return mode_ == store; }
  CFile* GetFile() const { return file_; }

  // Reads up to count bytes; fewer at the end of the file.
  unsigned Read(void* buffer, unsigned count);
  void Write(const void* buffer, unsigned count);
  // Little-endian 32-bit integer.
  CArchive& operator<<(std::int32_t value);

  // Writes the buffered bytes to the file (storing) or drops the read-ahead (loading).
  void Flush();
  // Flush, then detach from the file (which stays open).
  void Close();

 private:
  CFile* file_;
  unsigned mode_;
  std::vector<unsigned char> buffer_;
  size_t used_ = 0;   // storing: bytes waiting; loading: bytes held
  size_t taken_ = 0;  // loading: bytes already handed out
};
