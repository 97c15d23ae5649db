#pragma once
// Page 399: frequency or outdoor mode, resolution, brightness, contrast, flip and mirror of B,
// L and M devices; Apply sends them.
#include "panes/videosettings/CVideoSettingsDialog.h"

class CVideoBPage : public CVideoSettingsPage {
 public:
  enum { IDD = 399 };
  explicit CVideoBPage(CVideoSettingsDialog* pane) : CVideoSettingsPage(IDD, pane) {}
  void ShowValues() override;

 protected:
  BOOL OnInitDialog() override;
  void OnApply();
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()
};
