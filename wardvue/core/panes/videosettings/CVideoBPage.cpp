/*
 * Fills a settings page from the pane's shared video and encoder records and writes the controls
 * back into them on Apply. OnInitDialog must add the combo items and slider ranges before it calls
 * ShowValues, which selects items and sets thumbs; the pane calls ShowValues again whenever new
 * records arrive. OnHScroll touches the number fields only, so the records keep the loaded values
 * until OnApply reads the controls and hands both records to the pane for sending.
 */
#include "panes/videosettings/CVideoBPage.h"

#include <string>
#include <vector>

#include "app/AppHelpers.h"
#include "panes/videosettings/VideoSettingsValues.h"
#include "res/panes_ids.h"

namespace {

constexpr const char* kResolutions[] = {"640X480", "320X240", "160X120"};

// Starts with one empty part, so an empty text gives one empty string and not an empty list;
// "a,,b" gives three parts with an empty middle one.
std::vector<std::string> SplitAtCommas(const char* text) {
  std::vector<std::string> parts(1);
  for (const char* c = text; *c; ++c) {
    if (*c == ',') {
      parts.emplace_back();
    } else {
      parts.back() += *c;
    }
  }
  return parts;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVideoBPage, CVideoSettingsPage)
  ON_BN_CLICKED(IDC_PAGE_APPLY, &CVideoBPage::OnApply)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

BOOL CVideoBPage::OnInitDialog() {
  CVideoSettingsPage::OnInitDialog();
  const std::vector<std::string> modes = SplitAtCommas(LoadTranslatedString(IDS_VS_B_MODES));
  // The list is filled only when the translated text splits into exactly three parts, since the
  // item's position is what ModeItem and ApplyModeItem work with; with any other count the box
  // stays empty.
  if (modes.size() == 3) {
    for (const std::string& mode : modes) {
      ::SendMessageW(::GetDlgItem(m_hWnd, IDC_B_MODE), CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(AfxWide(mode.c_str()).c_str()));
    }
  }
  for (const char* resolution : kResolutions) {
    ::SendMessageW(::GetDlgItem(m_hWnd, IDC_B_RESOLUTION), CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(AfxWide(resolution).c_str()));
  }
  // The range matches the 8-bit fields, so OnApply's cast to uint8_t loses nothing.
  for (int id : {IDC_B_BRIGHTNESS, IDC_B_CONTRAST}) {
    ::SendMessageW(::GetDlgItem(m_hWnd, id), TBM_SETRANGE, TRUE, MAKELPARAM(0, 255));
  }
  SetDlgItemText(IDC_B_BRIGHTNESS_VALUE, "0");
  SetDlgItemText(IDC_B_CONTRAST_VALUE, "0");
  ShowValues();
  return TRUE;
}

void CVideoBPage::ShowValues() {
  tagCFG_VIDEO_ATTR_S& video = m_pane->Video();
  tagCFG_ENC_ATTR_S& encoder = m_pane->Encoder();
  CheckDlgButton(IDC_B_FLIP, video.flip ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_B_MIRROR, video.mirror ? BST_CHECKED : BST_UNCHECKED);
  const int mode = video_settings::ModeItem(video, encoder);
  // A negative item selects nothing new; the box stays as it was.
  if (mode >= 0) ::SendMessageW(::GetDlgItem(m_hWnd, IDC_B_MODE), CB_SETCURSEL, mode, 0);
  ::SendMessageW(::GetDlgItem(m_hWnd, IDC_B_RESOLUTION), CB_SETCURSEL,
                 video_settings::SelectedStream(encoder).resolution, 0);
  const struct {
    int slider;
    int field;
    int value;
  } values[] = {{IDC_B_BRIGHTNESS, IDC_B_BRIGHTNESS_VALUE, video.brightness},
                {IDC_B_CONTRAST, IDC_B_CONTRAST_VALUE, video.contrast}};
  for (const auto& v : values) {
    ::SendMessageW(::GetDlgItem(m_hWnd, v.slider), TBM_SETPOS, TRUE, v.value);
    SetDlgItemInt(v.field, static_cast<UINT>(v.value), FALSE);
  }
  m_shownFor = m_pane->GetCurrentWindow();
}

void CVideoBPage::OnHScroll(UINT, UINT, CScrollBar* bar) {
  // Dragging shows the value; nothing is sent until Apply.
  if (!bar) return;
  const int id = bar->GetDlgCtrlID();
  const int field = id == IDC_B_BRIGHTNESS ? IDC_B_BRIGHTNESS_VALUE
                    : id == IDC_B_CONTRAST ? IDC_B_CONTRAST_VALUE : 0;
  if (!field) return;
  const LRESULT position = ::SendMessageW(bar->m_hWnd, TBM_GETPOS, 0, 0);
  SetDlgItemInt(field, static_cast<UINT>(position), FALSE);
}

void CVideoBPage::OnApply() {
  tagCFG_VIDEO_ATTR_S& video = m_pane->Video();
  tagCFG_ENC_ATTR_S& encoder = m_pane->Encoder();
  video.flip = IsDlgButtonChecked(IDC_B_FLIP) == BST_CHECKED ? 1 : 0;
  video.mirror = IsDlgButtonChecked(IDC_B_MIRROR) == BST_CHECKED ? 1 : 0;
  const int mode = static_cast<int>(::SendMessageW(::GetDlgItem(m_hWnd, IDC_B_MODE), CB_GETCURSEL, 0, 0));
  video_settings::ApplyModeItem(mode, &video, &encoder);
  const int resolution =
      static_cast<int>(::SendMessageW(::GetDlgItem(m_hWnd, IDC_B_RESOLUTION), CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL gives -1 while nothing is selected; the loaded resolution is then kept.
  if (resolution >= 0) video_settings::SelectedStream(encoder).resolution = resolution;
  video.brightness = static_cast<uint8_t>(
      ::SendMessageW(::GetDlgItem(m_hWnd, IDC_B_BRIGHTNESS), TBM_GETPOS, 0, 0));
  video.contrast = static_cast<uint8_t>(
      ::SendMessageW(::GetDlgItem(m_hWnd, IDC_B_CONTRAST), TBM_GETPOS, 0, 0));
  // Each send copies its record at the time of the call, so all fields have to be written before
  // this point.
  m_pane->SendEncoder();
  m_pane->SendVideo(1, 1);
}
