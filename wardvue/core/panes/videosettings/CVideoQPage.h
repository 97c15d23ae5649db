#pragma once
// Page 398: environment (outdoor, indoor, night vision), resolution and video quality of Q
// devices; Apply sends them.
#include "panes/videosettings/CVideoSettingsDialog.h"

class CVideoQPage : public CVideoSettingsPage {
 public:
  enum { IDD = 398 };
  explicit CVideoQPage(CVideoSettingsDialog* pane) : CVideoSettingsPage(IDD, pane) {}
  void ShowValues() override;

 protected:
  BOOL OnInitDialog() override;
  void OnApply();
  DECLARE_MESSAGE_MAP()
};
