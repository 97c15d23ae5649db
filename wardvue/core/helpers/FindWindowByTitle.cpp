/*
 * Walks the desktop's children from the top and compares titles as UTF-8 bytes, so case counts; a
 * window without a title is passed over.
 */
#include <cstring>

#include "helpers/ClientHelpers.h"
#include "mfc/core/TextEdge.h"

HWND FindWindowByTitle(const char* text) {
  if (!text) return nullptr;
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window && IsWindow(window);
       window = GetWindow(window, GW_HWNDNEXT)) {
    wchar_t title[256] = {};
    const int length = GetWindowTextW(window, title, 256);
    if (length > 0 && std::strstr(AfxUtf8(title, length), text)) return window;
  }
  return nullptr;
}
