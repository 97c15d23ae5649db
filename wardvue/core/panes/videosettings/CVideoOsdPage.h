#pragma once
// Page 397: time, name and address on screen and the text position (B, L, M, Q), sent at once;
// the display word is stored in the device's record by the pane's Save.
#include "panes/videosettings/CVideoSettingsDialog.h"

class CVideoOsdPage : public CVideoSettingsPage {
 public:
  enum { IDD = 397 };
  explicit CVideoOsdPage(CVideoSettingsDialog* pane) : CVideoSettingsPage(IDD, pane) {}
  void ShowValues() override;
  // The word the boxes and the position make.
  unsigned DisplayWord() const;

 protected:
  BOOL OnInitDialog() override;
  void OnChoice();
  DECLARE_MESSAGE_MAP()

 private:
  int CheckedPosition() const;
};
