/*
 * Converts between UTF-8 and UTF-16 with two Win32 calls per text: the first measures, the second
 * fills a string of that size. The overloads for terminated texts find the length and pass it to
 * the counted ones.
 */
#include "text/WideText.h"

#include <windows.h>

#include <climits>
#include <cstring>
#include <cwchar>

namespace wvtext {

std::wstring WideFromUtf8(const char* utf8, size_t length) {
  // The Win32 calls take an int length, and a longer text would turn into a wrong count.
  if (!utf8 || length == 0 || length > size_t(INT_MAX)) return std::wstring();
  const int count = static_cast<int>(length);
  // With an explicit count no terminator is added to the length, so the string holds the text
  // alone.
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8, count, nullptr, 0);
  if (wideLength <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, count, &wide[0], wideLength);
  return wide;
}

std::wstring WideFromUtf8(const char* utf8) {
  return utf8 ? WideFromUtf8(utf8, std::strlen(utf8)) : std::wstring();
}

std::string Utf8FromWide(const wchar_t* wide, size_t length) {
  if (!wide || length == 0 || length > size_t(INT_MAX)) return std::string();
  const int count = static_cast<int>(length);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, count, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, count, &utf8[0], bytes, nullptr, nullptr);
  return utf8;
}

std::string Utf8FromWide(const wchar_t* wide) { return wide ? Utf8FromWide(wide, std::wcslen(wide)) : std::string(); }

}  // namespace wvtext
