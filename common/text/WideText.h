#pragma once
// Texts are UTF-8 inside the suite; the wide Win32 calls take them through this one conversion.
#include <cstddef>
#include <string>

namespace wvtext {

// The UTF-16 form of `length` bytes of UTF-8; empty for no bytes or when Windows cannot convert.
std::wstring WideFromUtf8(const char* utf8, size_t length);

inline std::wstring WideFromUtf8(const std::string& utf8) {
  return WideFromUtf8(utf8.data(), utf8.size());
}

// A terminated text; a null pointer is an empty text.
std::wstring WideFromUtf8(const char* utf8);

}  // namespace wvtext
