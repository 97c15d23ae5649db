/*
 * Asks the user for a file with the system's open or save dialog, or takes the answer from a
 * script when one is active. DoModal converts the narrow settings to wide text, runs the dialog
 * and stores the chosen path in m_pathName as UTF-8; the name, extension and title are cut from
 * that path on request. A cancelled run leaves the path as it was.
 */
#include "mfc/window/CFileDialog.h"

#include "mfc/app/CWinApp.h"
#include "mfc/core/TextEdge.h"
#include "seams/Seams.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName,
                         DWORD flags, const char* filter, CWnd* parent)
    : m_bOpenFileDialog(openFileDialog),
      m_defaultExtension(defaultExtension),
      m_filter(filter),
      m_pathName(fileName) {
  m_pParentWnd = parent;
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
}

namespace {

// "name|pattern|...||" as the system wants it: parts ended by zeros, the list by two.
std::wstring FilterList(const CString& filter) {
  std::wstring list = AfxWide(filter);
  for (wchar_t& c : list) {
    if (c == L'|') c = L'\0';
  }
  // Two zeros close the list even if the filter lacks its final bars: "Text|*.txt" becomes Text,
  // zero, *.txt, zero, zero.
  list.push_back(L'\0');
  list.push_back(L'\0');
  return list;
}

}  // namespace

INT_PTR CFileDialog::DoModal() {
  if (seams::FileDialogScripted()) {
    std::string path;
    if (!seams::NextScriptedFilePath(path)) return IDCANCEL;
    m_pathName = path;
    return IDOK;
  }
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring initial = AfxWide(m_pathName);
  // Copies at most one character less than the buffer holds, so its last zero stays as the
  // terminator.
  wcsncpy(file.data(), initial.c_str(), file.size() - 1);
  const std::wstring filter = FilterList(m_filter);
  const std::wstring extension = AfxWide(m_defaultExtension);
  const std::wstring title = AfxWide(m_ofn.lpstrTitle);
  const std::wstring folder = AfxWide(m_ofn.lpstrInitialDir);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  HWND owner = m_pParentWnd->GetSafeHwnd();
  if (!owner) owner = AfxGetMainWnd()->GetSafeHwnd();
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = m_filter.IsEmpty() ? nullptr : filter.c_str();
  // Filters are numbered from 1, so an unset index picks the first.
  dialog.nFilterIndex = m_ofn.nFilterIndex ? m_ofn.nFilterIndex : 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = m_ofn.lpstrInitialDir ? folder.c_str() : nullptr;
  dialog.lpstrTitle = m_ofn.lpstrTitle ? title.c_str() : nullptr;
  dialog.lpstrDefExt = m_defaultExtension.IsEmpty() ? nullptr : extension.c_str();
  dialog.Flags = m_ofn.Flags;
  const BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameW(&dialog) : ::GetSaveFileNameW(&dialog);
  m_ofn.nFilterIndex = dialog.nFilterIndex;
  if (!chosen) return IDCANCEL;
  m_pathName = AfxUtf8(file.data());
  return IDOK;
}

CString CFileDialog::GetFileName() const {
  // Without a backslash ReverseFind gives -1, and Mid(0) is the whole path.
  return m_pathName.Mid(m_pathName.ReverseFind('\\') + 1);
}

CString CFileDialog::GetFileExt() const {
  const CString name = GetFileName();
  // Searched in the name and not the path, so a dot in a folder doesn't count. "clip.tar.gz" gives
  // "gz" here and "clip.tar" in GetFileTitle.
  const int dot = name.ReverseFind('.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}
