/*
 * Parses a signed decimal prefix in 64 bits and clamps the result to 32 bits at the end.
 */
#include "DecimalText.h"

#include <cctype>

namespace tolvakit {

int32_t ReadDecimalPrefix(const char* text, const char** end) {
  if (end) *end = text;
  if (!text) return 0;
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
  int64_t value = 0;
  // Accumulating stops once the value passes INT32_MAX, so 64 bits suffice, but the remaining
  // digits are still consumed and *end lands after them.
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    if (value <= INT32_MAX) value = value * 10 + (*p - '0');
  if (end) *end = p;
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace tolvakit
