#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bseries {

// The device as a session keeps it; the link works on a copy.
struct DeviceInfo {
  char name[32];
  char resolvedAddress[48];
  char host[48];
  uint16_t port;
  char seriesLetter;
  // Low four bits: the on-screen-display flags of the picture output.
  uint8_t pictureMode;
  // 2 once live video has been started.
  int32_t modeValue;
  char account[64];
  char password[64];
};

// Bounded, always NUL-terminated copy into a fixed field; a longer text is cut.
template <size_t N>
void CopyField(char (&field)[N], const char* text) {
  const size_t length = text ? strnlen(text, N - 1) : 0;
  if (length) std::memcpy(field, text, length);
  field[length] = '\0';
}

}  // namespace bseries
