/*
 * Shows four picture values on sliders and sends the video record after a change. The index 0 to 3
 * ties everything together: kColours gives the slider and field, ColourOf the record's byte, and
 * the default colours come in the same order. ShowValues runs at start and whenever the pane has
 * new records or another window; it also decides whether the controls may be used.
 */
#include "panes/videosettings/CVideoColorPage.h"

#include "app/AppHelpers.h"
#include "panes/ptz/PtzCommands.h"
#include "panes/videosettings/VideoSettingsValues.h"
#include "res/panes_ids.h"
#include "res/resource.h"

namespace {

struct Colour {
  int slider;
  int field;
};
constexpr Colour kColours[4] = {{IDC_COLOR_BRIGHTNESS, IDC_COLOR_BRIGHTNESS_VALUE},
                                {IDC_COLOR_SATURATION, IDC_COLOR_SATURATION_VALUE},
                                {IDC_COLOR_CONTRAST, IDC_COLOR_CONTRAST_VALUE},
                                {IDC_COLOR_HUE, IDC_COLOR_HUE_VALUE}};

// Returns a reference, so the same call reads a colour in ShowValues and writes it in OnHScroll
// and OnRestore. Indexes other than 0 to 2 end at hue.
uint8_t& ColourOf(tagCFG_VIDEO_ATTR_S& video, int index) {
  switch (index) {
    case 0: return video.brightness;
    case 1: return video.saturation;
    case 2: return video.contrast;
    default: return video.hue;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CVideoColorPage, CVideoSettingsPage)
  ON_BN_CLICKED(IDC_PAGE_RESTORE, &CVideoColorPage::OnRestore)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

BOOL CVideoColorPage::OnInitDialog() {
  CVideoSettingsPage::OnInitDialog();
  for (const Colour& colour : kColours) {
    ::SendMessageW(::GetDlgItem(m_hWnd, colour.slider), TBM_SETRANGE, TRUE, MAKELPARAM(0, 255));
    SetDlgItemText(colour.field, "0");
  }
  ShowValues();
  return TRUE;
}

void CVideoColorPage::ShowColour(int index, int value) {
  ::SendMessageW(::GetDlgItem(m_hWnd, kColours[index].slider), TBM_SETPOS, TRUE, value);
  SetDlgItemInt(kColours[index].field, static_cast<UINT>(value), FALSE);
}

void CVideoColorPage::EnableControls(bool enable) {
  for (const Colour& colour : kColours) ::EnableWindow(::GetDlgItem(m_hWnd, colour.slider), enable);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PAGE_RESTORE), enable);
}

void CVideoColorPage::ShowValues() {
  m_shownFor = m_pane->GetCurrentWindow();
  PtzWindowFacts facts;
  // Without a described, playing window the controls are disabled and the numbers already on the
  // page stay.
  if (!m_pane->CurrentFacts(&facts) || !facts.playing) {
    EnableControls(false);
    return;
  }
  // The contrast range follows the model: 0 to 7 for high-definition variants, 0 to 255 for
  // others. It is set before the positions, because a trackbar holds its thumb inside the range it
  // has at that moment.
  const int contrastTop = IsHighDefinitionVariant(facts.model.GetVariant()) ? 7 : 255;
  ::SendMessageW(::GetDlgItem(m_hWnd, IDC_COLOR_CONTRAST), TBM_SETRANGE, TRUE,
                 MAKELPARAM(0, contrastTop));
  for (int i = 0; i < 4; ++i) ShowColour(i, ColourOf(m_pane->Video(), i));
  EnableControls(ptz::AccountLevel(facts.account) == 0);
}

void CVideoColorPage::OnHScroll(UINT code, UINT, CScrollBar* bar) {
  if (!bar) return;
  const int id = bar->GetDlgCtrlID();
  for (int i = 0; i < 4; ++i) {
    if (kColours[i].slider != id) continue;
    const int position = static_cast<int>(::SendMessageW(bar->m_hWnd, TBM_GETPOS, 0, 0));
    SetDlgItemInt(kColours[i].field, static_cast<UINT>(position), FALSE);
    // While the thumb moves only the field follows; letting it go sends the colour.
    if (code == TB_THUMBTRACK) return;
    // The record has to change first, since SendVideo copies it when called.
    ColourOf(m_pane->Video(), i) = static_cast<uint8_t>(position);
    m_pane->SendVideo(1, 0);
    return;
  }
}

void CVideoColorPage::OnRestore() {
  if (TranslatedMessageBox(m_hWnd, IDS_VS_RESTORE_COLOURS, IDS_INFORMATION,
                           MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
    return;
  }
  PtzWindowFacts facts;
  m_pane->CurrentFacts(&facts);
  const video_settings::Colours colours = video_settings::DefaultColours(facts.model, facts.series);
  for (int i = 0; i < 4; ++i) {
    // All four bytes are changed before the single send below, so the defaults go out in one call.
    ColourOf(m_pane->Video(), i) = static_cast<uint8_t>(colours.values[i]);
    ShowColour(i, colours.values[i]);
  }
  m_pane->SendVideo(1, 0);
}
