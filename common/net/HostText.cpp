/*
 * Checks and copies short address texts without allocating; the length-based functions also take
 * text that has no terminator.
 */
#include "net/HostText.h"

#include <cstring>

namespace wvnet {

bool IsDottedIPv4(const char* text) {
  if (!text) return false;
  int parts = 0;
  const char* p = text;
  for (;;) {
    int digits = 0, value = 0;
    while (*p >= '0' && *p <= '9') {
      // Stopping at the fourth digit keeps value at 999 or less, so it cannot overflow.
      if (++digits > 3) return false;
      value = value * 10 + (*p - '0');
      ++p;
    }
    // Zero digits means an empty part, as in "1..2.3" or "1.2.3.".
    if (digits == 0 || value > 255) return false;
    ++parts;
    if (*p == '\0') return parts == 4;
    if (*p != '.' || parts == 4) return false;
    ++p;
  }
}

bool IsHostNameText(const char* text, size_t length, size_t maxLength) {
  if (!text || length == 0 || length > maxLength) return false;
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool CopyBounded(const char* text, size_t length, char* out, size_t outSize) {
  // Equal lengths are refused because the terminator needs a byte: 15 characters need an outSize
  // of 16.
  if (!out || outSize == 0 || length >= outSize) return false;
  std::memcpy(out, text, length);
  out[length] = '\0';
  return true;
}

}  // namespace wvnet
