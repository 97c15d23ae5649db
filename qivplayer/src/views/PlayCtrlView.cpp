/*
 * Turns clicks on the bar's buttons and slider into requests to the wall of video panes, and gives
 * the wall the means to show time, speed, file name and progress. Each handler looks the wall up
 * through the parent frame and asks nothing when there is none. The dialog template creates the
 * controls before DoDataExchange binds them to members, so the layout code works by control ID,
 * while SetProgress and SetPlayButtonLook use the members and need the first update behind them.
 * The speed label is the one thing that hides itself, by a timer that the slower and faster
 * buttons restart.
 */
#include "views/PlayCtrlView.h"

#include "app/MainFrame.h"
#include "app/PlayerLang.h"
#include "res/Resource.h"
#include "views/QivPlayerView.h"

IMPLEMENT_DYNCREATE(CPlayCtrlView, CFormView)

BEGIN_MESSAGE_MAP(CPlayCtrlView, CFormView)
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_CTLCOLOR()
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(IDC_CTRL_PLAY, &CPlayCtrlView::OnPlay)
  ON_BN_CLICKED(IDC_CTRL_STOP, &CPlayCtrlView::OnStop)
  ON_BN_CLICKED(IDC_CTRL_PREVIOUS, &CPlayCtrlView::OnPrevious)
  ON_BN_CLICKED(IDC_CTRL_NEXT, &CPlayCtrlView::OnNext)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_CTRL_LAYOUT4, IDC_CTRL_LAYOUT64, &CPlayCtrlView::OnLayout)
  ON_BN_CLICKED(IDC_CTRL_PLAY_ALL, &CPlayCtrlView::OnPlayAll)
  ON_BN_CLICKED(IDC_CTRL_STOP_ALL, &CPlayCtrlView::OnStopAll)
  ON_BN_CLICKED(IDC_CTRL_SLOWER, &CPlayCtrlView::OnSlower)
  ON_BN_CLICKED(IDC_CTRL_FASTER, &CPlayCtrlView::OnFaster)
  ON_STN_CLICKED(IDC_CTRL_PROGRESS, &CPlayCtrlView::OnProgressClicked)
END_MESSAGE_MAP()

namespace {

// One button's row in the table below. The tip is held as a key, which OnInitialUpdate turns into
// text through g_playerLang when it makes the tips.
struct ButtonImages {
  int id;
  UINT normal, pressed, hover;
  const char* tipKey;
};

// Every button of the bar with its pictures and tip (the Play button in its play look).
constexpr ButtonImages kButtons[] = {
    {IDC_CTRL_PLAY, IDB_PLAY, IDB_PLAY_DOWN, IDB_PLAY_HOVER, "#0001"},
    {IDC_CTRL_STOP, IDB_STOP, IDB_STOP_DOWN, IDB_STOP_HOVER, "#0003"},
    {IDC_CTRL_PREVIOUS, IDB_PREVIOUS, IDB_PREVIOUS_DOWN, IDB_PREVIOUS_HOVER, "#0004"},
    {IDC_CTRL_NEXT, IDB_NEXT, IDB_NEXT_DOWN, IDB_NEXT_HOVER, "#0005"},
    {IDC_CTRL_LAYOUT4, IDB_LAYOUT4, IDB_LAYOUT4, IDB_LAYOUT4_HOVER, "#0006"},
    {IDC_CTRL_LAYOUT9, IDB_LAYOUT9, IDB_LAYOUT9, IDB_LAYOUT9_HOVER, "#0007"},
    {IDC_CTRL_LAYOUT16, IDB_LAYOUT16, IDB_LAYOUT16, IDB_LAYOUT16_HOVER, "#0008"},
    {IDC_CTRL_LAYOUT36, IDB_LAYOUT36, IDB_LAYOUT36, IDB_LAYOUT36_HOVER, "#0009"},
    {IDC_CTRL_LAYOUT64, IDB_LAYOUT64, IDB_LAYOUT64, IDB_LAYOUT64_HOVER, "#0010"},
    {IDC_CTRL_PLAY_ALL, IDB_PLAY_ALL, IDB_PLAY_ALL_DOWN, IDB_PLAY_ALL_HOVER, "#0028"},
    {IDC_CTRL_STOP_ALL, IDB_STOP_ALL, IDB_STOP_ALL_DOWN, IDB_STOP_ALL_HOVER, "#0029"},
    {IDC_CTRL_SLOWER, IDB_SLOWER, IDB_SLOWER_DOWN, IDB_SLOWER_DOWN, "#0026"},
    {IDC_CTRL_FASTER, IDB_FASTER, IDB_FASTER_DOWN, IDB_FASTER_DOWN, "#0027"},
};

// OnLayout picks from this by a button's distance from IDC_CTRL_LAYOUT4, so the order here must
// follow the five layout IDs and those IDs must be consecutive: IDC_CTRL_LAYOUT4 + 2 picks 16.
constexpr int kLayoutCounts[] = {4, 9, 16, 36, 64};

// What the full-screen bar leaves out.
constexpr int kHiddenInFullScreen[] = {IDC_CTRL_PREVIOUS, IDC_CTRL_NEXT,     IDC_CTRL_LAYOUT4,
                                       IDC_CTRL_LAYOUT9,  IDC_CTRL_LAYOUT16, IDC_CTRL_LAYOUT36,
                                       IDC_CTRL_LAYOUT64, IDC_CTRL_PLAY_ALL, IDC_CTRL_STOP_ALL,
                                       IDC_CTRL_SEPARATOR};

}  // namespace

CPlayCtrlView::CPlayCtrlView() : CFormView(IDD_PLAYCTRL) {}

// The base class's OnInitialUpdate leads here through UpdateData. DDX_Control subclasses a control
// only while its member has no window yet, so a second pass leaves bound buttons alone.
void CPlayCtrlView::DoDataExchange(CDataExchange* dx) {
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, IDC_CTRL_PLAY, m_play);
  DDX_Control(dx, IDC_CTRL_STOP, m_stop);
  DDX_Control(dx, IDC_CTRL_PREVIOUS, m_previous);
  DDX_Control(dx, IDC_CTRL_NEXT, m_next);
  DDX_Control(dx, IDC_CTRL_LAYOUT4, m_layout4);
  DDX_Control(dx, IDC_CTRL_LAYOUT9, m_layout9);
  DDX_Control(dx, IDC_CTRL_LAYOUT16, m_layout16);
  DDX_Control(dx, IDC_CTRL_LAYOUT36, m_layout36);
  DDX_Control(dx, IDC_CTRL_LAYOUT64, m_layout64);
  DDX_Control(dx, IDC_CTRL_PLAY_ALL, m_playAll);
  DDX_Control(dx, IDC_CTRL_STOP_ALL, m_stopAll);
  DDX_Control(dx, IDC_CTRL_SLOWER, m_slower);
  DDX_Control(dx, IDC_CTRL_FASTER, m_faster);
  DDX_Control(dx, IDC_CTRL_PROGRESS, m_progress);
}

// Fetched anew at each use, so no pointer to the wall can go stale here. The result is null when
// the parent frame is not a CMainFrame, which is why callers test it.
CQivPlayerView* CPlayCtrlView::Wall() const {
  auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
  return frame ? frame->GetWall() : nullptr;
}

void CPlayCtrlView::OnInitialUpdate() {
  // Must come first, as it binds the members: FromHandlePermanent below finds only controls that
  // already have a lasting C++ object attached, and would skip all the buttons otherwise.
  CFormView::OnInitialUpdate();
  for (const ButtonImages& button : kButtons) {
    if (auto* skin = dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(
            ::GetDlgItem(m_hWnd, button.id)))) {
      skin->SetBitmaps(button.normal, button.pressed, button.hover, 0);
    }
  }
  // The table has just given the Play button its play pictures, so the stored look is set to match
  // them.
  m_look = kPlayLook;
  // One step is a ten-thousandth of the file, the unit in which OnProgressClicked hands the
  // position on: 2500 stands for a quarter of the way.
  m_progress.SetRange(0, 10000);
  m_progress.SetChannelBitmaps(IDB_CHANNEL, IDB_CHANNEL_ACTIVE, FALSE);
  m_progress.SetThumbBitmaps(IDB_THUMB, IDB_THUMB_ACTIVE, TRUE, SLIDER_COLOR_AT_POINT, 0, 0);
  m_progress.EnableFocusRect(FALSE);
  if (CWnd* rate = GetDlgItem(IDC_CTRL_RATE)) rate->ShowWindow(SW_HIDE);
  SetDlgItemText(IDC_CTRL_FILE, "");
  LayoutControls();
  // A new document runs this again: the tips are made once.
  if (!m_tips.m_hWnd && m_tips.Create(this)) {
    m_tips.Activate(TRUE);
    for (const ButtonImages& button : kButtons) {
      if (CWnd* control = GetDlgItem(button.id)) {
        m_tips.AddTool(control, g_playerLang.GetText(button.tipKey));
      }
    }
  }
}

// Works on the template's controls, which exist before the buttons are bound at the first
// update.
void CPlayCtrlView::LayoutControls() {
  // The row grows from where the Play button stands now, and Play is put back at the same corner,
  // so repeated calls do not make the bar drift. With Play at x = 10, Stop lands at 56, Previous
  // at 93, Next at 130, the separator at 177, Play all at 193 and Stop all at 245.
  CWnd* play = GetDlgItem(IDC_CTRL_PLAY);
  if (!play) return;
  auto place = [this](int id, int x, int y, int width, int height) {
    if (CWnd* control = GetDlgItem(id)) control->MoveWindow(x, y, width, height);
  };
  CRect client;
  GetClientRect(&client);
  CRect playRect;
  play->GetWindowRect(&playRect);
  ScreenToClient(&playRect);
  const int top = playRect.top;
  int x = playRect.left;
  place(IDC_CTRL_PLAY, x, top, 36, 36);
  x += 36 + 10;
  place(IDC_CTRL_STOP, x, top, 32, 32);
  x += 32 + 5;
  place(IDC_CTRL_PREVIOUS, x, top, 32, 32);
  x += 32 + 5;
  place(IDC_CTRL_NEXT, x, top, 32, 32);
  x += 32 + 15;
  place(IDC_CTRL_SEPARATOR, x, top, 1, 32);
  x += 1 + 15;
  place(IDC_CTRL_PLAY_ALL, x, top + 2, 42, 32);
  x += 42 + 10;
  place(IDC_CTRL_STOP_ALL, x, top + 2, 42, 32);

  // The slider takes what the two speed buttons leave over: in a client area 800 wide it runs from
  // 40 to 765, exactly where the Faster button begins.
  place(IDC_CTRL_SLOWER, 5, 5, 30, 11);
  place(IDC_CTRL_FASTER, client.right - 35, 5, 30, 11);
  place(IDC_CTRL_PROGRESS, 40, 5, client.right - 75, 11);
  // The slider takes its new size from its channel.
  if (m_progress.m_hWnd) m_progress.SetChannelBitmaps(IDB_CHANNEL, IDB_CHANNEL_ACTIVE, FALSE);

  place(IDC_CTRL_TIME, 10, 20, 120, 10);
  place(IDC_CTRL_FILE, 150, 20, 300, 10);
  place(IDC_CTRL_RATE, client.right - 30, 20, 25, 10);

  const int layouts[] = {IDC_CTRL_LAYOUT64, IDC_CTRL_LAYOUT36, IDC_CTRL_LAYOUT16,
                         IDC_CTRL_LAYOUT9, IDC_CTRL_LAYOUT4};
  // Counts the layout buttons placed so far from the right edge, and a missing one leaves no gap.
  // In a client area 800 wide, buttons 32 wide go to 764, 732, 700 and so on; the even spacing
  // relies on all of them being equally wide.
  int k = 1;
  for (int id : layouts) {
    CWnd* layout = GetDlgItem(id);
    if (!layout) continue;
    CRect own;
    layout->GetWindowRect(&own);
    layout->MoveWindow(client.Width() - k * own.Width() - 4, top, own.Width(), own.Height());
    ++k;
  }
}

void CPlayCtrlView::OnSize(UINT type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
  // A size message can come before the template's controls exist, or with an empty area; neither
  // gives anything to lay out.
  if (cx > 0 && cy > 0 && GetDlgItem(IDC_CTRL_PLAY)) LayoutControls();
}

// An unknown look changes neither the pictures nor m_look, so GetPlayButtonLook tells what was
// last drawn.
void CPlayCtrlView::SetPlayButtonLook(int look) {
  if (look == kPlayLook) {
    m_play.SetBitmaps(IDB_PLAY, IDB_PLAY_DOWN, IDB_PLAY_HOVER, 0);
  } else if (look == kPauseLook) {
    m_play.SetBitmaps(IDB_PAUSE, IDB_PAUSE_DOWN, IDB_PAUSE_HOVER, 0);
  } else {
    return;
  }
  m_look = look;
}

// Shows the label but starts no timer; the hiding is up to RestartRateTimer, which the speed
// buttons call.
void CPlayCtrlView::ShowRateText(const char* text) {
  SetDlgItemText(IDC_CTRL_RATE, text);
  if (CWnd* rate = GetDlgItem(IDC_CTRL_RATE)) rate->ShowWindow(SW_SHOW);
}

void CPlayCtrlView::SetTimeText(const char* text) { SetDlgItemText(IDC_CTRL_TIME, text); }

void CPlayCtrlView::SetProgress(int position) { m_progress.SetPos(position); }

void CPlayCtrlView::SetFileLabel(const char* path) {
  const CString text(path);
  if (text.IsEmpty()) {
    SetDlgItemText(IDC_CTRL_FILE, "");
    return;
  }
  // For "D:\r\A1\M1.asf" the last backslash is at 7 and the one before it at 4, so the text from 5
  // on, "A1\M1.asf", is shown. A path with fewer than two backslashes leaves the label as it was.
  const int last = text.ReverseFind('\\');
  if (last <= 0) return;
  const int folder = text.Left(last).ReverseFind('\\');
  if (folder < 0) return;
  SetDlgItemText(IDC_CTRL_FILE, text.Mid(folder + 1));
}

void CPlayCtrlView::ShowControls(BOOL show) {
  for (int id : kHiddenInFullScreen) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

// Setting a timer under an ID in use replaces it, so the time starts over: after clicks at 0 s and
// 1.5 s the label goes at 3.5 s.
void CPlayCtrlView::RestartRateTimer() { SetTimer(kRateTimer, kRateShownMs); }

void CPlayCtrlView::OnTimer(UINT_PTR id) {
  if (id != kRateTimer) return CFormView::OnTimer(id);
  // A window timer repeats until it is killed, and one tick is enough here.
  KillTimer(kRateTimer);
  if (CWnd* rate = GetDlgItem(IDC_CTRL_RATE)) rate->ShowWindow(SW_HIDE);
}

HBRUSH CPlayCtrlView::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_STATIC) {
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
  }
  // A stock brush belongs to the system, so nobody has to delete it. The transparent text mode set
  // above lets this black show behind the labels' letters.
  return static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
}

BOOL CPlayCtrlView::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(0, 0, 0));
  return TRUE;
}

// PlayOrPause answers with the look the button needs, 1 for play and 2 for pause; on another
// answer the button stays as it is.
void CPlayCtrlView::OnPlay() {
  if (CQivPlayerView* wall = Wall()) {
    const int state = wall->PlayOrPause();
    if (state == 1) SetPlayButtonLook(kPlayLook);
    if (state == 2) SetPlayButtonLook(kPauseLook);
  }
}

void CPlayCtrlView::OnStop() {
  if (CQivPlayerView* wall = Wall()) wall->StopSelected();
  SetPlayButtonLook(kPlayLook);
}

void CPlayCtrlView::OnPrevious() {
  if (CQivPlayerView* wall = Wall()) wall->PlayPrevious();
}

void CPlayCtrlView::OnNext() {
  if (CQivPlayerView* wall = Wall()) wall->PlayNext();
}

void CPlayCtrlView::OnLayout(UINT id) {
  // The message map sends only IDs from IDC_CTRL_LAYOUT4 to IDC_CTRL_LAYOUT64 here, which keeps
  // the index between 0 and 4.
  if (CQivPlayerView* wall = Wall()) wall->SetLayout(kLayoutCounts[id - IDC_CTRL_LAYOUT4]);
}

void CPlayCtrlView::OnPlayAll() {
  if (CQivPlayerView* wall = Wall()) wall->PlayAll();
}

void CPlayCtrlView::OnStopAll() {
  if (CQivPlayerView* wall = Wall()) wall->StopAll();
  SetPlayButtonLook(kPlayLook);
}

void CPlayCtrlView::OnSlower() {
  if (CQivPlayerView* wall = Wall()) wall->SlowerSelected();
  RestartRateTimer();
}

void CPlayCtrlView::OnFaster() {
  if (CQivPlayerView* wall = Wall()) wall->FasterSelected();
  RestartRateTimer();
}

void CPlayCtrlView::OnProgressClicked() {
  if (CQivPlayerView* wall = Wall()) wall->SeekSelected(static_cast<double>(m_progress.GetPos()));
}

BOOL CPlayCtrlView::PreTranslateMessage(MSG* msg) {
  // Mouse messages over a button go to the button and not to this view, so the tip window gets to
  // see them here, before they are dispatched.
  if (m_tips.m_hWnd) m_tips.RelayEvent(msg);
  return CFormView::PreTranslateMessage(msg);
}
