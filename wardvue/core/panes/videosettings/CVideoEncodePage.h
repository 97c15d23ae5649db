#pragma once
// Page 395: bit rate, frame rate, resolution and power frequency of H and C devices; Apply sends
// the encoder record, Restore default the model's defaults. What the page offers follows the
// current window's model variant.
#include "panes/videosettings/CVideoSettingsDialog.h"

class CVideoEncodePage : public CVideoSettingsPage {
 public:
  enum { IDD = 395 };
  static constexpr int kLowestFrameRate = 1;
  static constexpr int kHighestFrameRate = 40;

  explicit CVideoEncodePage(CVideoSettingsDialog* pane) : CVideoSettingsPage(IDD, pane) {}
  void ShowValues() override;

 protected:
  BOOL OnInitDialog() override;
  void OnApply();
  void OnRestore();
  void OnFrameRateSpin(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // The choices of the variant: resolutions, bit rates, which controls show.
  void OfferChoicesFor(int variant, char series);
  void ShowRecords(int variant);
  int Selected(int id) const;
  void Select(int id, int item);
  void ShowControl(int id, bool show);

  int m_offeredVariant = -1;
  char m_offeredSeries = 0;
};
