/*
 * Gets a folder from the scripted answers or else from the shell's browser; the caller's string is
 * written only on success.
 */
#include "app/FolderChooser.h"

#include <objbase.h>
#include <shlobj.h>

#include <string>

#include "seams/Seams.h"

bool ChooseFolder(HWND owner, const char* title, CString* folder) {
  if (seams::FileDialogScripted()) {
    std::string chosen;
    if (!seams::NextScriptedFilePath(chosen)) return false;
    *folder = chosen.c_str();
    return true;
  }
  const std::wstring wideTitle = AfxWide(title);
  wchar_t name[MAX_PATH] = {};
  BROWSEINFOW browse = {};
  browse.hwndOwner = owner;
  browse.pszDisplayName = name;
  browse.lpszTitle = wideTitle.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST item = ::SHBrowseForFolderW(&browse);
  if (!item) return false;
  wchar_t path[MAX_PATH] = {};
  // The result is kept so that the shell's item list is freed whether or not the conversion
  // worked.
  const bool found = ::SHGetPathFromIDListW(item, path) != FALSE;
  ::CoTaskMemFree(item);
  if (found) *folder = AfxUtf8(path);
  return found;
}
