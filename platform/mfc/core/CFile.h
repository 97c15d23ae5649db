#pragma once
// A binary file over a Win32 file handle. Open reports failure by its result; Read, Write, Seek
// and Flush throw CFileException. The file is closed when the object is destroyed.
#include <windows.h>

#include <cstdint>

#include "mfc/core/CFileException.h"
#include "mfc/core/CString.h"

class CFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = FILE_BEGIN, current = FILE_CURRENT, end = FILE_END };

  CFile() = default;
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // modeCreate truncates unless modeNoTruncate is given too; without modeCreate the file must
  // exist. Without a share flag the file is opened exclusively.
  bool Open(const char* path, unsigned flags, CFileException* error = nullptr);
  void Close();
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

  // Reads up to count bytes; fewer at the end of the file.
  unsigned Read(void* buffer, unsigned count);
  void Write(const void* buffer, unsigned count);
  std::uint64_t Seek(std::int64_t offset, unsigned from);
  std::uint64_t SeekToEnd() { return Seek(0, end); }
  void SeekToBegin() { Seek(0, begin); }
  std::uint64_t GetPosition() const;
  std::uint64_t GetLength() const;
  // Writes the system's buffers through to the disk.
  void Flush();

  const CString& GetFilePath() const { return path_; }

 private:
  [[noreturn]] static void ThrowLastError();

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  CString path_;
};
