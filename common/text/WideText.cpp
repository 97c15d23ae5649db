#include "text/WideText.h"

#include <windows.h>

#include <climits>
#include <cstring>

namespace wvtext {

std::wstring WideFromUtf8(const char* utf8, size_t length) {
  if (!utf8 || length == 0 || length > size_t(INT_MAX)) return std::wstring();
  const int count = static_cast<int>(length);
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8, count, nullptr, 0);
  if (wideLength <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, count, &wide[0], wideLength);
  return wide;
}

std::wstring WideFromUtf8(const char* utf8) {
  return utf8 ? WideFromUtf8(utf8, std::strlen(utf8)) : std::wstring();
}

}  // namespace wvtext
