/*
 * Runs the shell's folder browser as a modal dialog and keeps the last selected file-system path.
 * DoModal passes this object through lParam, and the static BrowseCallback uses it to preselect
 * the initial folder, update the status text and call the virtual hooks. The callback and DoModal
 * share initialFolder_, which is both the starting point and the result.
 */
#include "shell/CFolderDialog.h"

#include <objbase.h>

#include "mfc/core/TextEdge.h"

namespace {

// A file-system path of an item, or empty for a virtual item (a printer folder, ...).
CString PathOfItem(LPCITEMIDLIST item) {
  wchar_t path[MAX_PATH] = {};
  return item && SHGetPathFromIDListW(item, path) ? AfxUtf8(path) : CString();
}

}  // namespace

CFolderDialog::CFolderDialog(const char* initialFolder, UINT flags, HWND parent)
    : initialFolder_(initialFolder), parent_(parent), flags_(flags) {}

CString CFolderDialog::StatusText(const char* path) {
  const std::wstring wide = AfxWide(path);
  if (wide.size() <= kMaxStatusLength) return CString(path);
  size_t keep = kMaxStatusLength;
  // A cut after 35 UTF-16 units could split a surrogate pair; then only 34 are kept.
  if (IS_HIGH_SURROGATE(wide[keep - 1])) --keep;
  return AfxUtf8(wide.c_str(), static_cast<int>(keep)) + "...";
}

void CFolderDialog::ShowStatus(const CString& path) {
  const std::wstring text = AfxWide(StatusText(path));
  SendMessageW(browser_, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int CALLBACK CFolderDialog::BrowseCallback(HWND window, UINT message, LPARAM value, LPARAM self) {
  CFolderDialog* dialog = reinterpret_cast<CFolderDialog*>(self);
  // Stored before any hook runs, because ShowStatus and Browser() need the window.
  dialog->browser_ = window;
  if (message == BFFM_INITIALIZED) {
    if (!dialog->initialFolder_.IsEmpty()) {
      const std::wstring folder = AfxWide(dialog->initialFolder_);
      SendMessageW(window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
      dialog->ShowStatus(dialog->initialFolder_);
    }
    dialog->OnInitialized();
  } else if (message == BFFM_SELCHANGED) {
    const LPCITEMIDLIST item = reinterpret_cast<LPCITEMIDLIST>(value);
    const CString path = PathOfItem(item);
    if (!path.IsEmpty()) {
      // Written while the user browses, so GetFolderPath can differ from the starting folder even
      // after a cancel.
      dialog->initialFolder_ = path;
      dialog->ShowStatus(path);
    }
    dialog->OnSelectionChanged(item);
  }
  return 0;
}

INT_PTR CFolderDialog::DoModal() {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW browse = {};
  browse.hwndOwner = parent_;
  browse.pszDisplayName = displayName;
  browse.lpszTitle = L"Your choice is:";
  browse.ulFlags = flags_ | BIF_STATUSTEXT;
  browse.lpfn = BrowseCallback;
  browse.lParam = reinterpret_cast<LPARAM>(this);
  LPITEMIDLIST chosen = SHBrowseForFolderW(&browse);
  browser_ = nullptr;
  INT_PTR result = IDCANCEL;
  const CString path = PathOfItem(chosen);
  // A virtual item has no path and counts as a cancel.
  if (!path.IsEmpty()) {
    initialFolder_ = path;
    result = IDOK;
  }
  // The shell allocates the item list and the caller has to free it.
  if (chosen) CoTaskMemFree(chosen);
  // Each successful CoInitializeEx, S_FALSE included, needs its own CoUninitialize; a failed one
  // must not get any.
  if (SUCCEEDED(com)) CoUninitialize();
  return result;
}
