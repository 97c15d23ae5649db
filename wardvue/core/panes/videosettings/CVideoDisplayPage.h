#pragma once
// Page 396 of H devices: flip and mirror of the picture, time and name on screen (each sent at
// once) and the wall's drawing of the window's motion areas. Only an administrator's window
// may change them.
#include "panes/videosettings/CVideoSettingsDialog.h"

class CVideoDisplayPage : public CVideoSettingsPage {
 public:
  enum { IDD = 396 };
  explicit CVideoDisplayPage(CVideoSettingsDialog* pane) : CVideoSettingsPage(IDD, pane) {}
  void ShowValues() override;

 protected:
  BOOL OnInitDialog() override;
  void OnFlip();
  void OnMirror();
  void OnShowTime();
  void OnShowName();
  void OnMotionArea();
  DECLARE_MESSAGE_MAP()

 private:
  bool Checked(int id) { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void EnableControls(const PtzWindowFacts* facts);
};
