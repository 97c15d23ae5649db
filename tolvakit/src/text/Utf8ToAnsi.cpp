/*
 * Converts by way of UTF-16, measuring the result before writing it.
 */
#include "Utf8ToAnsi.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "text/WideText.h"

namespace tolvakit {

int Utf8ToAnsi(const char* source, char* destination, int size) {
  if (!source || !destination || size <= 0) return 0;
  std::memset(destination, 0, static_cast<size_t>(size));
  const std::wstring wide = wvtext::WideFromUtf8(source);
  const int ansiLength = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  // The measured length includes the NUL. With a size of 10 at most 7 bytes pass, 6 of text and
  // the NUL; otherwise the destination stays zero-filled.
  if (ansiLength <= 0 || ansiLength >= size - 2) return 0;
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, destination, ansiLength, nullptr, nullptr);
  return 1;
}

}  // namespace tolvakit
