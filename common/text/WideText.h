#pragma once
// Texts are UTF-8 inside the suite; the wide Win32 calls take them, and give them back, through
// these conversions.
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

// The UTF-8 form of `length` UTF-16 units, and of a terminated wide text (null: empty); empty
// when Windows cannot convert.
std::string Utf8FromWide(const wchar_t* wide, size_t length);
std::string Utf8FromWide(const wchar_t* wide);
inline std::string Utf8FromWide(const std::wstring& wide) { return Utf8FromWide(wide.data(), wide.size()); }

}  // namespace wvtext
