/*
 * Shows and edits the stream, night vision, white balance and power frequency values of the
 * current window. ShowValues works in two steps that must keep their order: OfferChoicesFor
 * rebuilds the lists and shows or hides controls for the variant, then ShowRecords selects items
 * in those lists. OnApply takes the opposite path, from controls to records, and keeps a loaded
 * value where a control holds no usable choice. OnRestore writes the model's defaults into the
 * same records, sends them and shows them again.
 */
#include "panes/videosettings/CVideoEncodePage.h"

#include <cstdlib>
#include <string>

#include "app/AppHelpers.h"
#include "mfc/core/TextEdge.h"
#include "panes/videosettings/VideoSettingsValues.h"
#include "res/panes_ids.h"
#include "res/resource.h"

namespace {

// The item's position is the stored value: nightVision 0, 1 and 2 select these in turn. The white
// balance list works the same way with mode, which the pane's read brings down from 3 and 4 to 0
// and 2.
constexpr UINT kNightVisionTexts[] = {IDS_VS_NIGHT_ON, IDS_VS_NIGHT_OFF, IDS_VS_NIGHT_AUTO};
constexpr UINT kWhiteBalanceTexts[] = {IDS_VS_BALANCE_OUTDOOR, IDS_VS_BALANCE_INDOOR, IDS_VS_BALANCE_AUTO};

// The wide string is a temporary that lives until SendMessageW returns, which is enough because
// the combo box copies the text.
void AddItem(HWND combo, const char* text) {
  ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AfxWide(text).c_str()));
}

}  // namespace

BEGIN_MESSAGE_MAP(CVideoEncodePage, CVideoSettingsPage)
  ON_BN_CLICKED(IDC_ENC_APPLY, &CVideoEncodePage::OnApply)
  ON_BN_CLICKED(IDC_PAGE_RESTORE, &CVideoEncodePage::OnRestore)
  ON_NOTIFY(UDN_DELTAPOS, IDC_ENC_FRAME_RATE_SPIN, &CVideoEncodePage::OnFrameRateSpin)
END_MESSAGE_MAP()

BOOL CVideoEncodePage::OnInitDialog() {
  CVideoSettingsPage::OnInitDialog();
  for (UINT text : kNightVisionTexts) AddItem(::GetDlgItem(m_hWnd, IDC_ENC_NIGHT_VISION), LoadTranslatedString(text));
  for (UINT text : kWhiteBalanceTexts) AddItem(::GetDlgItem(m_hWnd, IDC_ENC_WHITE_BALANCE), LoadTranslatedString(text));
  for (const char* mode : {"CBR", "VBR"}) AddItem(::GetDlgItem(m_hWnd, IDC_ENC_MODE), mode);
  for (const char* hertz : {"50", "60"}) AddItem(::GetDlgItem(m_hWnd, IDC_ENC_FREQUENCY), hertz);
  SetDlgItemText(IDC_ENC_FRAME_RATE, "20");
  const HWND spin = ::GetDlgItem(m_hWnd, IDC_ENC_FRAME_RATE_SPIN);
  ::SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, IDC_ENC_FRAME_RATE)), 0);
  ::SendMessageW(spin, UDM_SETRANGE32, kLowestFrameRate, kHighestFrameRate);
  ShowValues();
  return TRUE;
}

// Gives -1 (CB_ERR) when nothing is selected; OnApply tests for that.
int CVideoEncodePage::Selected(int id) const {
  return static_cast<int>(::SendMessageW(::GetDlgItem(m_hWnd, id), CB_GETCURSEL, 0, 0));
}

void CVideoEncodePage::Select(int id, int item) {
  ::SendMessageW(::GetDlgItem(m_hWnd, id), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

void CVideoEncodePage::ShowControl(int id, bool show) {
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

// Records are read again for every window, so the choices follow each window's variant, not
// only the first one the page was made for.
void CVideoEncodePage::OfferChoicesFor(int variant, char series) {
  // Both are compared because the bit rate box's enabling depends on the series and the rest on
  // the variant. An unchanged pair leaves the lists standing.
  if (variant == m_offeredVariant && series == m_offeredSeries) return;
  m_offeredVariant = variant;
  m_offeredSeries = series;

  const HWND resolution = ::GetDlgItem(m_hWnd, IDC_ENC_RESOLUTION);
  ::SendMessageW(resolution, CB_RESETCONTENT, 0, 0);
  const int list = video_settings::ResolutionListFor(variant);
  if (list >= 0) {
    const std::string items = CModelCode::ResolutionList(list);
    // Cuts the newline-separated list into items. For "a", a newline and "b", the first pass finds
    // the break at 1 and adds "a"; the second starts at 2, finds none, adds "b" and stops.
    for (size_t start = 0; start <= items.size();) {
      const size_t end = items.find('\n', start);
      AddItem(resolution, items.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  for (int id : {IDC_ENC_NIGHT_VISION, IDC_ENC_NIGHT_VISION_LABEL, IDC_ENC_WHITE_BALANCE,
                 IDC_ENC_WHITE_BALANCE_LABEL}) {
    ShowControl(id, false);
  }
  const bool frequency = variant == 0 || variant == 3;
  for (int id : {IDC_ENC_FREQUENCY, IDC_ENC_FREQUENCY_LABEL, IDC_ENC_FREQUENCY_UNIT}) ShowControl(id, frequency);

  const HWND bitRate = ::GetDlgItem(m_hWnd, IDC_ENC_BIT_RATE);
  ::EnableWindow(bitRate, series != 'C');
  ::SendMessageW(bitRate, CB_RESETCONTENT, 0, 0);
  for (int rate : video_settings::BitRatesFor(variant)) AddItem(bitRate, std::to_string(rate).c_str());
  if (!IsHighDefinitionVariant(variant)) ::EnableWindow(resolution, TRUE);
  ShowControl(IDC_ENC_RESOLUTION, variant != 11);
  ShowControl(IDC_ENC_RESOLUTION_LABEL, variant != 11);
}

void CVideoEncodePage::ShowValues() {
  m_shownFor = m_pane->GetCurrentWindow();
  PtzWindowFacts facts;
  if (!m_pane->CurrentFacts(&facts)) return;
  const int variant = facts.model.GetVariant();
  OfferChoicesFor(variant, facts.series);
  ShowRecords(variant);
}

void CVideoEncodePage::ShowRecords(int variant) {
  tagCFG_VIDEO_ATTR_S& video = m_pane->Video();
  tagCFG_ENC_ATTR_S& encoder = m_pane->Encoder();
  const tagCFG_ENC_STREAM_S& stream = video_settings::SelectedStream(encoder);
  Select(IDC_ENC_MODE, stream.encoderValue6);
  SetDlgItemInt(IDC_ENC_BIT_RATE, static_cast<UINT>(stream.encoderValue2), TRUE);
  SetDlgItemInt(IDC_ENC_FRAME_RATE, static_cast<UINT>(stream.encoderValue3), TRUE);
  // The record's resolution number and the list position are tied by the variant, so
  // ResolutionItem translates here and ResolutionIndex translates back in OnApply.
  Select(IDC_ENC_RESOLUTION, video_settings::ResolutionItem(variant, stream.resolution));
  Select(IDC_ENC_NIGHT_VISION, video.nightVision);
  Select(IDC_ENC_WHITE_BALANCE, video.mode);
  // The frequency is matched by its text: 50 finds item 0 and 60 item 1. Any other number finds
  // nothing, which gives -1 and clears the selection.
  const std::wstring frequency = std::to_wstring(encoder.powerFrequency);
  Select(IDC_ENC_FREQUENCY, static_cast<int>(::SendMessageW(::GetDlgItem(m_hWnd, IDC_ENC_FREQUENCY), CB_FINDSTRINGEXACT,
                                                           static_cast<WPARAM>(-1),
                                                           reinterpret_cast<LPARAM>(frequency.c_str()))));
}

void CVideoEncodePage::OnApply() {
  PtzWindowFacts facts;
  if (!m_pane->CurrentFacts(&facts)) return;
  const int variant = facts.model.GetVariant();
  tagCFG_VIDEO_ATTR_S& video = m_pane->Video();
  tagCFG_ENC_ATTR_S& encoder = m_pane->Encoder();
  tagCFG_ENC_STREAM_S& stream = video_settings::SelectedStream(encoder);
  // A box left without a choice, or a bit rate that is no number, keeps the loaded value.
  if (Selected(IDC_ENC_MODE) >= 0) stream.encoderValue6 = Selected(IDC_ENC_MODE);
  CString text;
  GetDlgItemText(IDC_ENC_BIT_RATE, text);
  if (std::atoi(text) > 0) stream.encoderValue2 = std::atoi(text);
  BOOL read = FALSE;
  const UINT frameRate = GetDlgItemInt(IDC_ENC_FRAME_RATE, &read, FALSE);
  // An empty field or one that is no number leaves read FALSE, so the 0 returned then does not
  // reach the record.
  if (read) stream.encoderValue3 = static_cast<int>(frameRate);
  stream.resolution = video_settings::ResolutionIndex(variant, Selected(IDC_ENC_RESOLUTION), stream.resolution);
  const int night = Selected(IDC_ENC_NIGHT_VISION);
  if (night >= 0 && night <= 2) video.nightVision = night;
  if (Selected(IDC_ENC_WHITE_BALANCE) >= 0) video.mode = Selected(IDC_ENC_WHITE_BALANCE);
  GetDlgItemText(IDC_ENC_FREQUENCY, text);
  if (!text.IsEmpty()) encoder.powerFrequency = std::atoi(text);
  m_pane->SendEncoder();
}

void CVideoEncodePage::OnRestore() {
  if (TranslatedMessageBox(m_hWnd, IDS_VS_RESTORE_ENCODER, IDS_INFORMATION, MB_YESNO | MB_ICONQUESTION, nullptr) !=
      IDYES) {
    return;
  }
  PtzWindowFacts facts;
  if (!m_pane->CurrentFacts(&facts)) return;
  // The video record is sent only when the call reports true; the encoder record goes out in both
  // cases.
  if (video_settings::RestoreEncoderDefaults(facts.model, &m_pane->Video(), &m_pane->Encoder())) {
    m_pane->SendVideo(1, 1);
  }
  m_pane->SendEncoder();
  ShowRecords(facts.model.GetVariant());
}

// Steps the typed number by one within 1 to 40: 39 becomes 40, and at 40 a further step up changes
// nothing. Text that is no number counts as 0, so the first step up gives 1.
void CVideoEncodePage::OnFrameRateSpin(NMHDR* header, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
  CString text;
  GetDlgItemText(IDC_ENC_FRAME_RATE, text);
  const int rate = std::atoi(text);
  if (change->iDelta == 1 && rate < kHighestFrameRate) SetDlgItemInt(IDC_ENC_FRAME_RATE, static_cast<UINT>(rate + 1), FALSE);
  if (change->iDelta == -1 && rate > kLowestFrameRate) SetDlgItemInt(IDC_ENC_FRAME_RATE, static_cast<UINT>(rate - 1), FALSE);
  // The field is written here; the control does not move on its own.
  *result = 1;
}
