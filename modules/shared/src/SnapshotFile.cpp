/*
 * Writes a whole picture in one call and deletes the file when the write or the close fails.
 */
#include "SnapshotFile.h"

#include <windows.h>

namespace camshared {

bool WriteSnapshotFile(const std::string& path, const uint8_t* data, size_t length) {
  if (path.empty() || !data || length == 0 || length > 0x7FFFFFFF) return false;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, data, static_cast<DWORD>(length), &written, nullptr) && written == length;
  // Closed before the delete below, which a handle opened without sharing would block.
  const bool closed = CloseHandle(file) != 0;
  if (ok && closed) return true;
  DeleteFileA(path.c_str());
  return false;
}

}  // namespace camshared
