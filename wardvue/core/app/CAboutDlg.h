#pragma once
// The About box: the program's version under its icon, texts in the operator's language.
#include "mfc/window/CDialog.h"

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
};
