/*
 * Checks the shape of IPv4 and MAC address texts in place, without converting or copying them.
 */
#include "AddressText.h"

#include <cctype>
#include <cstring>

#include "DecimalText.h"

namespace tolvakit {

namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

int IsDottedIPv4(const char* text) {
  if (!text) return 0;
  const char* p = text;
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && *p++ != '.') return 0;
    const char* end = nullptr;
    const int value = ReadDecimalPrefix(p, &end);
    // An end that has not moved means there was no number, as in "1..2.3".
    if (end == p || value < 0 || value > 255) return 0;
    p = end;
  }
  return 1;
}

int IsMacText(const char* text) {
  if (!text) return 0;
  const size_t length = std::strlen(text);
  if (length == 12) {
    for (size_t i = 0; i < 12; ++i)
      if (!IsHex(text[i])) return 0;
    return 1;
  }
  if (length != 17) return 0;
  int colons = 0;
  for (size_t i = 0; i < 17; ++i) {
    // Both separators count as ":", so a text may mix them.
    const char c = text[i] == '-' ? ':' : text[i];
    // Separators belong at 2, 5, 8, 11 and 14, which makes the five counted below.
    const bool separatorPlace = i % 3 == 2;
    if (c == ':') ++colons;
    if (separatorPlace ? c != ':' : !IsHex(c)) return 0;
  }
  return colons == 5 ? 1 : 0;
}

}  // namespace tolvakit
