#pragma once
// Picks a folder with the shell's folder browser, starting at a given folder and showing the
// folder under the cursor as a shortened status text.
#include <windows.h>
#include <shlobj.h>

#include "mfc/core/CString.h"

class CFolderDialog {
 public:
  enum : int { kMaxStatusLength = 35 };

  CFolderDialog(const char* initialFolder, UINT flags, HWND parent);
  virtual ~CFolderDialog() = default;
  CFolderDialog(const CFolderDialog&) = delete;
  CFolderDialog& operator=(const CFolderDialog&) = delete;

  // IDOK when a folder with a file-system path was chosen, else IDCANCEL.
  INT_PTR DoModal();
  // The folder last selected in the browser (the chosen one after IDOK).
  CString GetFolderPath() const { return initialFolder_; }

  // A path of more than 35 characters as its first 35 and "...".
  static CString StatusText(const char* path);

 protected:
  // The browser is ready (its window is Browser()); the initial folder is selected.
  virtual void OnInitialized() {}
  virtual void OnSelectionChanged(LPCITEMIDLIST) {}
  HWND Browser() const { return browser_; }

 private:
  static int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM value, LPARAM self);
  void ShowStatus(const CString& path);

  CString initialFolder_;
  HWND parent_;
  UINT flags_;
  HWND browser_ = nullptr;
};
