/*
 * Cuts the path of the running program's file after its last separator and converts what is left
 * to UTF-8.
 */
#include "text/ProgramFolder.h"

#include <windows.h>

#include "text/WideText.h"

namespace wvtext {

std::string ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A result of MAX_PATH means the path was cut short.
  if (length == 0 || length >= MAX_PATH) return std::string();
  std::wstring folder(path, length);
  const size_t slash = folder.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return std::string();
  folder.resize(slash + 1);
  return Utf8FromWide(folder);
}

}  // namespace wvtext
