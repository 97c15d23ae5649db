#include "Win32RecordFile.h"

#include "PathReach.h"

namespace replaydock {

std::unique_ptr<Win32RecordFile> Win32RecordFile::Open(const std::string& path) {
  // Recorders may still be writing the newest file: share it for writing.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size;
  // What the handle really reached is checked, not the path: a link swapped in after the
  // path's checks serves nothing.
  if (!HandleIsAtPath(file, path) || !GetFileSizeEx(file, &size)) {
    CloseHandle(file);
    return nullptr;
  }
  return std::unique_ptr<Win32RecordFile>(new Win32RecordFile(file, uint64_t(size.QuadPart)));
}

Win32RecordFile::~Win32RecordFile() { CloseHandle(file_); }

bool Win32RecordFile::Seek(uint64_t offset) {
  if (offset > size_) return false;
  LARGE_INTEGER to;
  to.QuadPart = LONGLONG(offset);
  if (!SetFilePointerEx(file_, to, nullptr, FILE_BEGIN)) return false;
  position_ = offset;
  return true;
}

size_t Win32RecordFile::Read(void* into, size_t bytes) {
  size_t total = 0;
  char* at = static_cast<char*>(into);
  while (total < bytes) {
    const DWORD ask = DWORD(bytes - total > 0x40000000 ? 0x40000000 : bytes - total);
    DWORD got = 0;
    if (!ReadFile(file_, at + total, ask, &got, nullptr) || got == 0) break;
    total += got;
  }
  position_ += total;
  return total;
}

}  // namespace replaydock
