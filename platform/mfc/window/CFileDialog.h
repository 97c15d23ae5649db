#pragma once
// The open and save file dialogs. Texts and paths are UTF-8; the filter is "name|pattern|...||"
// as usual. Through the file-dialog seam (common/seams/Seams.h) a test scripts the chosen path
// (or a cancel) and no window shows.
#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "mfc/window/CDialog.h"

class WVMFC_API CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)

 public:
  CFileDialog(BOOL openFileDialog, const char* defaultExtension = nullptr,
              const char* fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
              CWnd* parent = nullptr);

  INT_PTR DoModal() override;

  CString GetPathName() const { return m_pathName; }
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;

  // The caller may set lpstrTitle, lpstrInitialDir (UTF-8) and Flags before DoModal.
  OPENFILENAMEA m_ofn{};

 private:
  BOOL m_bOpenFileDialog;
  CString m_defaultExtension;
  CString m_filter;
  CString m_pathName;
};
