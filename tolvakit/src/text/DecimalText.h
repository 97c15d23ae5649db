#pragma once
// Reads a decimal number at the start of a text as C's "%d" and atoi do (leading blanks, an
// optional sign, digits), but saturates at the int32 range instead of overflowing.
#include <cstdint>

namespace tolvakit {

// 0 when no digits follow; *end (when given) gets the first character not read, or the start.
int32_t ReadDecimalPrefix(const char* text, const char** end);

}  // namespace tolvakit
