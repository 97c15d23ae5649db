/*
 * Edits the on-screen text settings with check boxes for what is shown and four buttons for where.
 * Both live in the encoder record: showTime holds the set of flags, showName the position value.
 * Every click on them lands in OnChoice, which rebuilds both fields from all these controls and
 * sends the record at once. DisplayWord packs the same controls into one number for the pane's
 * save and neither reads nor changes the record.
 */
#include "panes/videosettings/CVideoOsdPage.h"

#include "panes/videosettings/CVideoPara.h"
#include "res/panes_ids.h"

namespace {

struct PositionButton {
  int control;
  int value;
};
constexpr PositionButton kPositions[] = {{IDC_OSD_LOWER_LEFT, CVideoPara::kLowerLeft},
                                         {IDC_OSD_UPPER_LEFT, CVideoPara::kUpperLeft},
                                         {IDC_OSD_UPPER_RIGHT, CVideoPara::kUpperRight},
                                         {IDC_OSD_LOWER_RIGHT, CVideoPara::kLowerRight}};
struct ShowBox {
  int control;
  int flag;
};
constexpr ShowBox kBoxes[] = {{IDC_OSD_TIME, CVideoPara::kShowTime},
                              {IDC_OSD_NAME, CVideoPara::kShowName},
                              {IDC_OSD_ADDRESS, CVideoPara::kShowAddress}};

}  // namespace

BEGIN_MESSAGE_MAP(CVideoOsdPage, CVideoSettingsPage)
  ON_BN_CLICKED(IDC_OSD_TIME, &CVideoOsdPage::OnChoice)
  ON_BN_CLICKED(IDC_OSD_NAME, &CVideoOsdPage::OnChoice)
  ON_BN_CLICKED(IDC_OSD_ADDRESS, &CVideoOsdPage::OnChoice)
  ON_BN_CLICKED(IDC_OSD_LOWER_LEFT, &CVideoOsdPage::OnChoice)
  ON_BN_CLICKED(IDC_OSD_UPPER_LEFT, &CVideoOsdPage::OnChoice)
  ON_BN_CLICKED(IDC_OSD_UPPER_RIGHT, &CVideoOsdPage::OnChoice)
  ON_BN_CLICKED(IDC_OSD_LOWER_RIGHT, &CVideoOsdPage::OnChoice)
END_MESSAGE_MAP()

BOOL CVideoOsdPage::OnInitDialog() {
  CVideoSettingsPage::OnInitDialog();
  const char series = m_pane->CurrentSeries();
  const bool rateControls = series == 'B' || series == 'L';
  for (int id : {IDC_OSD_SEPARATOR, IDC_PAGE_APPLY}) {
    ::ShowWindow(::GetDlgItem(m_hWnd, id), rateControls ? SW_SHOW : SW_HIDE);
  }
  for (int id : {IDC_OSD_RATE_LABEL, IDC_OSD_RATE}) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
  if (rateControls) SetDlgItemText(IDC_OSD_RATE, "3");
  ShowValues();
  return TRUE;
}

void CVideoOsdPage::ShowValues() {
  const tagCFG_ENC_ATTR_S& encoder = m_pane->Encoder();
  for (const ShowBox& box : kBoxes) {
    // Each box tests its own bit: a value of 5 checks time (1) and address (4).
    CheckDlgButton(box.control, (encoder.showTime & box.flag) ? BST_CHECKED : BST_UNCHECKED);
  }
  for (const PositionButton& button : kPositions) {
    // A stored value that equals none of the four leaves all the buttons unchecked.
    CheckDlgButton(button.control, encoder.showName == button.value ? BST_CHECKED : BST_UNCHECKED);
  }
  m_shownFor = m_pane->GetCurrentWindow();
}

// Gives 0 when no button is checked; SetOsdPosition then leaves the position bits clear.
int CVideoOsdPage::CheckedPosition() const {
  for (const PositionButton& button : kPositions) {
    if (IsDlgButtonChecked(button.control) == BST_CHECKED) return button.value;
  }
  return 0;
}

void CVideoOsdPage::OnChoice() {
  tagCFG_ENC_ATTR_S& encoder = m_pane->Encoder();
  int flags = 0;
  for (const ShowBox& box : kBoxes) {
    if (IsDlgButtonChecked(box.control) == BST_CHECKED) flags |= box.flag;
  }
  encoder.showTime = static_cast<int16_t>(flags);
  encoder.showName = static_cast<int16_t>(CheckedPosition());
  m_pane->SendEncoder();
}

// The word starts at 16, but all its flags and the position are set from the controls. With time,
// name and upper right it goes to 17, then 19, and the position replaces 0x10 by 0x40, giving 67.
unsigned CVideoOsdPage::DisplayWord() const {
  CVideoPara word;
  for (const ShowBox& box : kBoxes) {
    word.SetShowFlag(box.flag, IsDlgButtonChecked(box.control) == BST_CHECKED);
  }
  word.SetOsdPosition(CheckedPosition());
  return word.Value();
}
