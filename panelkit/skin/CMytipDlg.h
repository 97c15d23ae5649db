#pragma once
// The tip window of the skinned bases: a popup from template 15000 that paints the skinned
// background and its tip text, and hides itself (timer 8) once the cursor is more than 20
// pixels away from it.
#include "panelkit/skin/CNewDialog.h"

class PANELKIT_API CMytipDlg : public CNewDialog {
  DECLARE_DYNAMIC(CMytipDlg)

 public:
  explicit CMytipDlg(CWnd* parent = nullptr);

  void OnTimer(UINT_PTR id);

  DECLARE_MESSAGE_MAP()
};
