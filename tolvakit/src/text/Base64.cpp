/*
 * Collects six bits per character in an accumulator and writes out three bytes whenever four
 * characters are held, then handles a shorter last group.
 */
#include "Base64.h"

#include <cstdint>

namespace tolvakit {

namespace {

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::string DecodeBase64(const char* text) {
  std::string bytes;
  if (!text) return bytes;
  uint32_t group = 0;
  int held = 0;
  for (const char* p = text; *p && *p != '='; ++p) {
    if (IsSkipped(*p)) continue;
    const int sextet = SextetOf(*p);
    // One bad character discards the bytes decoded so far, too.
    if (sextet < 0) return std::string();
    group = group << 6 | static_cast<uint32_t>(sextet);
    // Four sextets make 24 bits: "TWFu" gives the three bytes of "Man".
    if (++held == 4) {
      bytes.push_back(static_cast<char>(group >> 16));
      bytes.push_back(static_cast<char>(group >> 8));
      bytes.push_back(static_cast<char>(group));
      group = 0;
      held = 0;
    }
  }
  // Three sextets hold 18 bits, of which the lowest 2 are padding: "TWE=" gives "Ma". Two hold 12
  // bits with 4 of padding, and a single one cannot fill a byte and is dropped.
  if (held == 3) {
    bytes.push_back(static_cast<char>(group >> 10));
    bytes.push_back(static_cast<char>(group >> 2));
  } else if (held == 2) {
    bytes.push_back(static_cast<char>(group >> 4));
  }
  return bytes;
}

}  // namespace tolvakit
