/*
 * Checks the last four characters of the path field, case-sensitively, before taking off the
 * trailer, and stops at 0 where the unsigned subtraction would wrap around.
 */
#include "logic/DownloadSize.h"

#include <cstring>

namespace {

bool IsStreamFile(const RecordFileEntry& record) {
  static const char kExtension[] = ".264";
  const size_t length = strnlen(record.path, sizeof record.path);
  const size_t extension = sizeof kExtension - 1;
  return length >= extension && std::memcmp(record.path + length - extension, kExtension, extension) == 0;
}

}  // namespace

uint64_t LeastStreamBytes(const RecordFileEntry& record) {
  if (!IsStreamFile(record)) return 0;
  return record.size > PB_TRAILER_BYTES ? record.size - PB_TRAILER_BYTES : 0;
}
