/*
 * Shows and applies picture settings whose encoder fields carry their own meaning here:
 * encoderValue2 is the quality item and encoderValue3 the environment, where CVideoEncodePage uses
 * them as bit rate and frame rate. OnInitDialog fills the lists before ShowValues selects in them.
 * OnApply writes the controls into the pane's shared records and then sends both.
 */
#include "panes/videosettings/CVideoQPage.h"

#include "app/AppHelpers.h"
#include "panes/videosettings/VideoSettingsValues.h"
#include "res/panes_ids.h"

namespace {

struct Environment {
  int control;
  int value;
};
constexpr Environment kEnvironments[] = {{IDC_Q_OUTDOOR, 1}, {IDC_Q_INDOOR, 2}, {IDC_Q_NIGHT, 4}};
// The position in this list is the stored resolution: 1 selects 320X240.
constexpr const char* kResolutions[] = {"640X480", "320X240", "160X120"};
// Quality items 0 (lowest) to 4 (highest).
constexpr UINT kQualities[] = {IDS_VS_QUALITY_LOWEST, IDS_VS_QUALITY_LOW, IDS_VS_QUALITY_MIDDLE,
                               IDS_VS_QUALITY_HIGH, IDS_VS_QUALITY_HIGHEST};

void AddItem(HWND combo, const char* text) {
  ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AfxWide(text).c_str()));
}

}  // namespace

BEGIN_MESSAGE_MAP(CVideoQPage, CVideoSettingsPage)
  ON_BN_CLICKED(IDC_PAGE_APPLY, &CVideoQPage::OnApply)
END_MESSAGE_MAP()

BOOL CVideoQPage::OnInitDialog() {
  CVideoSettingsPage::OnInitDialog();
  for (const char* resolution : kResolutions) AddItem(::GetDlgItem(m_hWnd, IDC_Q_RESOLUTION), resolution);
  for (UINT quality : kQualities) {
    AddItem(::GetDlgItem(m_hWnd, IDC_Q_QUALITY), LoadTranslatedString(quality));
  }
  ShowValues();
  return TRUE;
}

void CVideoQPage::ShowValues() {
  const tagCFG_VIDEO_ATTR_S& video = m_pane->Video();
  tagCFG_ENC_ATTR_S& encoder = m_pane->Encoder();
  const tagCFG_ENC_STREAM_S& stream = video_settings::SelectedStream(encoder);
  // Flip and mirror use the same control numbers as on CVideoBPage.
  CheckDlgButton(IDC_B_FLIP, video.flip ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_B_MIRROR, video.mirror ? BST_CHECKED : BST_UNCHECKED);
  ::SendMessageW(::GetDlgItem(m_hWnd, IDC_Q_RESOLUTION), CB_SETCURSEL, stream.resolution, 0);
  ::SendMessageW(::GetDlgItem(m_hWnd, IDC_Q_QUALITY), CB_SETCURSEL, stream.encoderValue2, 0);
  for (const Environment& environment : kEnvironments) {
    // A value other than 1, 2 or 4 leaves all three unchecked, and OnApply then keeps it.
    CheckDlgButton(environment.control,
                   stream.encoderValue3 == environment.value ? BST_CHECKED : BST_UNCHECKED);
  }
  m_shownFor = m_pane->GetCurrentWindow();
}

void CVideoQPage::OnApply() {
  tagCFG_VIDEO_ATTR_S& video = m_pane->Video();
  tagCFG_ENC_STREAM_S& stream = video_settings::SelectedStream(m_pane->Encoder());
  video.flip = IsDlgButtonChecked(IDC_B_FLIP) == BST_CHECKED ? 1 : 0;
  video.mirror = IsDlgButtonChecked(IDC_B_MIRROR) == BST_CHECKED ? 1 : 0;
  const int resolution =
      static_cast<int>(::SendMessageW(::GetDlgItem(m_hWnd, IDC_Q_RESOLUTION), CB_GETCURSEL, 0, 0));
  // A box without a selection gives -1, which must not reach the record.
  if (resolution >= 0) stream.resolution = resolution;
  const int quality =
      static_cast<int>(::SendMessageW(::GetDlgItem(m_hWnd, IDC_Q_QUALITY), CB_GETCURSEL, 0, 0));
  if (quality >= 0) stream.encoderValue2 = quality;
  for (const Environment& environment : kEnvironments) {
    if (IsDlgButtonChecked(environment.control) == BST_CHECKED) stream.encoderValue3 = environment.value;
  }
  // Both calls copy the records, so the edits above have to come first.
  m_pane->SendEncoder();
  m_pane->SendVideo(1, 1);
}
