#pragma once
#include <cstddef>

namespace wvnet {

// True for exactly four decimal parts of 1 to 3 digits, each 0 to 255 ("192.168.1.20").
bool IsDottedIPv4(const char* text);

// True for a non-empty text of letters, digits, '.' and '-' only, at most maxLength long.
bool IsHostNameText(const char* text, size_t length, size_t maxLength);

// Copies text (length bytes) into out of outSize bytes, always NUL-terminated.
// False, with out untouched, when it does not fit.
bool CopyBounded(const char* text, size_t length, char* out, size_t outSize);

}  // namespace wvnet
