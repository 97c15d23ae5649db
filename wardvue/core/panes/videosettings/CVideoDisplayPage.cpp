/*
 * Sends a flip, mirror, time or name box as soon as it is clicked, the first two through the video
 * record, the others through the encoder record. The motion area box is different, as its state
 * lives in the wall, which is asked for it in ShowValues and told of it in OnMotionArea.
 * ShowValues runs at start and after each load and ends by enabling or hiding boxes to suit the
 * window.
 */
#include "panes/videosettings/CVideoDisplayPage.h"

#include "panes/ptz/PtzCommands.h"
#include "res/panes_ids.h"

namespace {

constexpr int kBoxes[] = {IDC_DISPLAY_FLIP, IDC_DISPLAY_MIRROR, IDC_DISPLAY_TIME, IDC_DISPLAY_NAME,
                          IDC_DISPLAY_MOTION_AREA};

}  // namespace

BEGIN_MESSAGE_MAP(CVideoDisplayPage, CVideoSettingsPage)
  ON_BN_CLICKED(IDC_DISPLAY_FLIP, &CVideoDisplayPage::OnFlip)
  ON_BN_CLICKED(IDC_DISPLAY_MIRROR, &CVideoDisplayPage::OnMirror)
  ON_BN_CLICKED(IDC_DISPLAY_TIME, &CVideoDisplayPage::OnShowTime)
  ON_BN_CLICKED(IDC_DISPLAY_NAME, &CVideoDisplayPage::OnShowName)
  ON_BN_CLICKED(IDC_DISPLAY_MOTION_AREA, &CVideoDisplayPage::OnMotionArea)
END_MESSAGE_MAP()

BOOL CVideoDisplayPage::OnInitDialog() {
  CVideoSettingsPage::OnInitDialog();
  ShowValues();
  return TRUE;
}

void CVideoDisplayPage::ShowValues() {
  m_shownFor = m_pane->GetCurrentWindow();
  const tagCFG_VIDEO_ATTR_S& video = m_pane->Video();
  const tagCFG_ENC_ATTR_S& encoder = m_pane->Encoder();
  CheckDlgButton(IDC_DISPLAY_FLIP, video.flip ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_DISPLAY_MIRROR, video.mirror ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_DISPLAY_TIME, encoder.showTime ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_DISPLAY_NAME, encoder.showName ? BST_CHECKED : BST_UNCHECKED);
  PtzWindowFacts facts;
  const bool described = m_pane->CurrentFacts(&facts);
  int shown = 0;
  if (described && PtzWall().motionAreaShown) PtzWall().motionAreaShown(m_pane->GetCurrentWindow(), &shown);
  CheckDlgButton(IDC_DISPLAY_MOTION_AREA, shown ? BST_CHECKED : BST_UNCHECKED);
  EnableControls(described ? &facts : nullptr);
}

void CVideoDisplayPage::EnableControls(const PtzWindowFacts* facts) {
  // Null facts, meaning no described window, disable every box, as does an account level other
  // than 0.
  const bool enable = facts && ptz::AccountLevel(facts->account) == 0;
  for (int id : kBoxes) ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
  const int variant = facts ? facts->model.GetVariant() : 0;
  // Variants 1 and 2 get no flip and mirror boxes. Without facts the variant counts as 0, so the
  // boxes stay visible but disabled.
  const int show = variant == 1 || variant == 2 ? SW_HIDE : SW_SHOW;
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_DISPLAY_FLIP), show);
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_DISPLAY_MIRROR), show);
}

void CVideoDisplayPage::OnFlip() {
  m_pane->Video().flip = Checked(IDC_DISPLAY_FLIP) ? 1 : 0;
  // The arguments are the colour and image flags; 0, 1 marks an image change, where the colour
  // page passes 1, 0.
  m_pane->SendVideo(0, 1);
}

void CVideoDisplayPage::OnMirror() {
  m_pane->Video().mirror = Checked(IDC_DISPLAY_MIRROR) ? 1 : 0;
  m_pane->SendVideo(0, 1);
}

void CVideoDisplayPage::OnShowTime() {
  // Here showTime and showName are plain 0 or 1; CVideoOsdPage keeps a set of flags and a text
  // position in the same two fields.
  m_pane->Encoder().showTime = Checked(IDC_DISPLAY_TIME) ? 1 : 0;
  m_pane->SendEncoder();
}

void CVideoDisplayPage::OnShowName() {
  m_pane->Encoder().showName = Checked(IDC_DISPLAY_NAME) ? 1 : 0;
  m_pane->SendEncoder();
}

void CVideoDisplayPage::OnMotionArea() {
  CVideoPane* window = m_pane->GetCurrentWindow();
  if (window && PtzWall().showMotionArea) PtzWall().showMotionArea(window, Checked(IDC_DISPLAY_MOTION_AREA) ? 1 : 0);
}
