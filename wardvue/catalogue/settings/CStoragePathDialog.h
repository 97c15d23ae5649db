#pragma once
// The ordered list of up to eleven storage folders in an editable list: typed or browsed into,
// stored on OK, and the first folder handed back to the system settings dialog.
#include "lists/CEditListCtrl.h"
#include "mfc/MfcWindows.h"
#include "mfc/gdi/CImageList.h"

namespace catalogue {

class CStoragePathDialog : public CDialog {
 public:
  enum : int { kNumberColumn = 0, kPathColumn = 1, kBrowseColumn = 2 };
  // The image that marks the row of the current path.
  enum : int { kCurrentImage = 2 };

  CStoragePathDialog();

  // Set by the opener before DoModal; after OK, the first stored folder (empty when none).
  CString m_currentPath;
  // The row showing the current path, -1 when none does.
  int CurrentRow() const { return m_currentRow; }
  CEditListCtrl& List() { return m_list; }
  // Whether a press on this window of the dialog drags the dialog: on the dialog itself and its
  // labels, never on a control that takes the click.
  bool DragsFrom(HWND pressed) const;

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Enter outside the list and Escape run the buttons' own handlers.
  void OnOK() override { OnStore(); }
  void OnCancel() override { CDialog::OnCancel(); }
  void OnStore();
  void OnListDoubleClick(NMHDR* header, LRESULT* result);

  DECLARE_MESSAGE_MAP()

 private:
  void CreateColumns();
  void FillRows();

  CEditListCtrl m_list;
  CImageList m_images;
  int m_currentRow = -1;
};

}  // namespace catalogue
