/*
 * Adds the regular and bold Tahoma once per process, keeping the first call's result, even a
 * failure.
 */
#include "WineFonts.h"

#include <windows.h>

bool LoadGenericSansSerifFont() {
  static const bool loaded =
      AddFontResourceExW(L"Z:\\usr\\share\\wine\\fonts\\tahoma.ttf", FR_PRIVATE, nullptr) > 0 &&
      AddFontResourceExW(L"Z:\\usr\\share\\wine\\fonts\\tahomabd.ttf", FR_PRIVATE, nullptr) > 0;
  return loaded;
}
