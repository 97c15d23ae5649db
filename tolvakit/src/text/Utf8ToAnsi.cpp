#include "Utf8ToAnsi.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace tolvakit {

int Utf8ToAnsi(const char* source, char* destination, int size) {
  if (!source || !destination || size <= 0) return 0;
  std::memset(destination, 0, static_cast<size_t>(size));
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, source, -1, nullptr, 0);
  if (wideLength <= 0) return 0;
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, source, -1, &wide[0], wideLength);
  const int ansiLength = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (ansiLength <= 0 || ansiLength >= size - 2) return 0;
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, destination, ansiLength, nullptr, nullptr);
  return 1;
}

}  // namespace tolvakit
