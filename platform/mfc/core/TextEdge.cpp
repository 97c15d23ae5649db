#include "mfc/core/TextEdge.h"

#include <cstring>
#include <vector>

#include "text/WideText.h"

std::wstring AfxWide(const char* utf8) { return wvtext::WideFromUtf8(utf8); }

CString AfxUtf8(const wchar_t* wide, int length) {
  if (!wide || length == 0 || (length < 0 && !*wide)) return CString();
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return CString();
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, length, &utf8[0], bytes, nullptr, nullptr);
  if (length < 0 && !utf8.empty() && utf8.back() == '\0') utf8.pop_back();
  return CString(utf8);
}

CString AfxGetWindowText(HWND window) {
  if (!window) return CString();
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return CString();
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  return AfxUtf8(text.data(), copied);
}

int AfxCopyUtf8(char* buffer, size_t size, const char* text) {
  if (!buffer || size == 0) return 0;
  size_t length = text ? strnlen(text, size - 1) : 0;
  if (text && text[length] != '\0') {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  if (length) memmove(buffer, text, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}
