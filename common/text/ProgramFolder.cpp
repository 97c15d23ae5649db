#include "text/ProgramFolder.h"

#include <windows.h>

namespace wvtext {

std::string ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::string();
  std::wstring folder(path, length);
  const size_t slash = folder.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return std::string();
  folder.resize(slash + 1);
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()), nullptr, 0,
                                          nullptr, nullptr);
  std::string utf8(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) {
    ::WideCharToMultiByte(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()), &utf8[0], bytes, nullptr,
                          nullptr);
  }
  return utf8;
}

}  // namespace wvtext
