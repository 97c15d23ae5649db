/*
 * Wraps a Win32 file handle whose invalid value marks the closed state. Open turns the flag word
 * into CreateFileA arguments and hands a failure back through its result. The other operations go
 * through ThrowLastError, which pairs the system's error code with the broader cause
 * OsErrorToCause picks for it.
 */
#include "mfc/core/CFile.h"

int CFileException::OsErrorToCause(long osError) {
  switch (osError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return fileNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return accessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return diskFull;
    case ERROR_HANDLE_EOF:
      return endOfFile;
    default:
      return genericException;
  }
}

CFile::~CFile() { Close(); }

bool CFile::Open(const char* path, unsigned flags, CFileException* error) {
  // An object can be reopened; the earlier file is closed even if the new open then fails.
  Close();
  DWORD access = GENERIC_READ;
  if ((flags & 0x3) == modeWrite) access = GENERIC_WRITE;
  if ((flags & 0x3) == modeReadWrite) access = GENERIC_READ | GENERIC_WRITE;

  DWORD share = 0;
  // The share modes are values of one field, not separate bits (0x30 contains both 0x10 and 0x20),
  // so the masked field is compared whole.
  switch (flags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE; break;
    default: break;
  }

  DWORD creation = OPEN_EXISTING;
  // modeNoTruncate counts only together with modeCreate.
  if (flags & modeCreate) creation = (flags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

  handle_ = CreateFileA(path, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) {
    if (error) {
      // Read at once, before another system call can replace the code.
      const long code = static_cast<long>(GetLastError());
      *error = CFileException(CFileException::OsErrorToCause(code), code);
    }
    return false;
  }
  // Set only on success and kept by Close, so after a failed Open it still names the last file
  // opened.
  path_ = path;
  return true;
}

void CFile::Close() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
}

unsigned CFile::Read(void* buffer, unsigned count) {
  DWORD read = 0;
  // The end of the file is no error here: ReadFile succeeds with 0 bytes read.
  if (count > 0 && !ReadFile(handle_, buffer, count, &read, nullptr)) ThrowLastError();
  return read;
}

void CFile::Write(const void* buffer, unsigned count) {
  DWORD written = 0;
  if (count == 0) return;
  if (!WriteFile(handle_, buffer, count, &written, nullptr)) ThrowLastError();
  // A short write that the system reports as success is still raised, as a full disk.
  if (written != count) throw CFileException(CFileException::diskFull, ERROR_DISK_FULL);
}

std::uint64_t CFile::Seek(std::int64_t offset, unsigned from) {
  LARGE_INTEGER distance, position;
  distance.QuadPart = offset;
  if (!SetFilePointerEx(handle_, distance, &position, from)) ThrowLastError();
  return static_cast<std::uint64_t>(position.QuadPart);
}

std::uint64_t CFile::GetPosition() const {
  LARGE_INTEGER zero{}, position;
  // A move by zero from the current position changes nothing but reports where the file stands.
  if (!SetFilePointerEx(handle_, zero, &position, FILE_CURRENT)) ThrowLastError();
  return static_cast<std::uint64_t>(position.QuadPart);
}

std::uint64_t CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle_, &size)) ThrowLastError();
  return static_cast<std::uint64_t>(size.QuadPart);
}

void CFile::Flush() {
  if (!FlushFileBuffers(handle_)) ThrowLastError();
}

void CFile::ThrowLastError() {
  const long code = static_cast<long>(GetLastError());
  throw CFileException(CFileException::OsErrorToCause(code), code);
}
