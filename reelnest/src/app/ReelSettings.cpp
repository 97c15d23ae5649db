/*
 * Reads the login field's starting password through the wide Win32 profile call, converting path
 * and value between narrow and wide text.
 */
#include "app/ReelSettings.h"

#include <windows.h>

#include "mfc/MfcCore.h"
#include "mfc/core/TextEdge.h"

namespace reel_settings {

std::string DefaultPassword(const std::string& programFolder) {
  wchar_t value[64] = {};
  // The file name is appended as it is, so programFolder has to end with its separator.
  const std::wstring file = AfxWide((programFolder + "Reelnest.ini").c_str());
  ::GetPrivateProfileStringW(L"Login", L"Password", L"907135", value, 64, file.c_str());
  return std::string(static_cast<const char*>(AfxUtf8(value)));
}

}  // namespace reel_settings
