#pragma once
// Page 394: brightness, saturation, contrast and hue of H and C devices, each sent when its
// slider is let go; the model's default colours restored on request. Only an administrator's
// window may change them.
#include "panes/videosettings/CVideoSettingsDialog.h"

class CVideoColorPage : public CVideoSettingsPage {
 public:
  enum { IDD = 394 };
  explicit CVideoColorPage(CVideoSettingsDialog* pane) : CVideoSettingsPage(IDD, pane) {}
  void ShowValues() override;

 protected:
  BOOL OnInitDialog() override;
  void OnRestore();
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void EnableControls(bool enable);
  void ShowColour(int index, int value);
};
