/*
 * Turns button messages, commands and calls from other panes into PTZ calls for m_current, the one
 * window being driven. Each action reads that window's facts anew on the UI thread and copies the
 * login handle and numbers into a job for m_calls, so the worker does not depend on a later change
 * of selection. A stored preset comes back as a posted message and is recorded on the UI thread.
 * Which controls are enabled is decided apart from this, in UpdateButtons, with SetCruiseState
 * laying the cruise's restrictions over it.
 */
#include "panes/ptz/CPtzPane.h"

#include <cstdlib>

#include "app/AppGlobals.h"
#include "app/ClientMessages.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "panes/ptz/PtzCommands.h"
#include "res/panes_ids.h"
#include "settings/CIniFile.h"
#include "settings/IniSettings.h"

// The message map below routes the UM_ names; with different values the buttons' messages would
// miss OnButtonMessage.
static_assert(UM_BUTTON_DOWN == kDrawButtonDownMessage && UM_BUTTON_UP == kDrawButtonUpMessage,
              "the drawn buttons speak the client's press and release messages");

namespace {

// A preset was stored on the device: wParam the preset, lParam the window.
constexpr UINT kPresetStoredMessage = WM_APP + 0x19;

// A COLORREF is laid out 0x00BBGGRR, so this is red 0x00, green 0x44, blue 0xD0: a blue.
constexpr COLORREF kLabelColour = 0xD04400;
constexpr COLORREF kPictureTransparent = RGB(255, 255, 255);

// control finds the dialog item, and reported is the number the button sends back with its
// messages. They differ for arrows and zoom, and are the same for Home and Stop.
struct ButtonSetUp {
  int control;
  int reported;
  int hover;
  int rest;
  int disabled;
  bool rounded;
};

// The row index is also the index into m_buttons, which holds 8 buttons: a new row needs a larger
// array.
constexpr ButtonSetUp kButtons[] = {
    {IDC_PTZ_LEFT, ptz::kButtonLeft, IDB_PTZ_LEFT_PRESSED, IDB_PTZ_LEFT_NORMAL, IDB_PTZ_LEFT_DISABLED, true},
    {IDC_PTZ_UP, ptz::kButtonUp, IDB_PTZ_UP_PRESSED, IDB_PTZ_UP_NORMAL, IDB_PTZ_UP_DISABLED, true},
    {IDC_PTZ_RIGHT, ptz::kButtonRight, IDB_PTZ_RIGHT_PRESSED, IDB_PTZ_RIGHT_NORMAL, IDB_PTZ_RIGHT_DISABLED, true},
    {IDC_PTZ_DOWN, ptz::kButtonDown, IDB_PTZ_DOWN_PRESSED, IDB_PTZ_DOWN_NORMAL, IDB_PTZ_DOWN_DISABLED, true},
    {IDC_PTZ_HOME, IDC_PTZ_HOME, IDB_PTZ_HOME_PRESSED, IDB_PTZ_HOME_NORMAL, IDB_PTZ_HOME_DISABLED, true},
    {IDC_PTZ_STOP, IDC_PTZ_STOP, IDB_PTZ_STOP_PRESSED, IDB_PTZ_STOP_NORMAL, IDB_PTZ_STOP_DISABLED, true},
    {IDC_PTZ_ZOOM_IN, ptz::kButtonZoomIn, IDB_PTZ_ZOOM_IN_PRESSED, IDB_PTZ_ZOOM_IN_NORMAL, IDB_PTZ_ZOOM_IN_DISABLED, false},
    {IDC_PTZ_ZOOM_OUT, ptz::kButtonZoomOut, IDB_PTZ_ZOOM_OUT_PRESSED, IDB_PTZ_ZOOM_OUT_NORMAL, IDB_PTZ_ZOOM_OUT_DISABLED, false},
};

constexpr int kDirectionControls[] = {IDC_PTZ_LEFT, IDC_PTZ_UP, IDC_PTZ_RIGHT, IDC_PTZ_DOWN,
                                      IDC_PTZ_HOME, IDC_PTZ_STOP};
// The zoom and cruise buttons are listed here too, so UpdateButtons switches them together with
// the preset controls.
constexpr int kPresetControls[] = {IDC_PTZ_SET_PRESET, IDC_PTZ_CALL_PRESET, IDC_PTZ_ZOOM_OUT,
                                   IDC_PTZ_ZOOM_IN, IDC_PTZ_STOP_CRUISE, IDC_PTZ_AUTO_CRUISE,
                                   IDC_PTZ_PRESET_NUMBER, IDC_PTZ_PRESET_SPIN};
// What a running cruise disables (only its stop button stays).
constexpr int kCruiseControls[] = {IDC_PTZ_LEFT, IDC_PTZ_UP, IDC_PTZ_RIGHT, IDC_PTZ_DOWN,
                                   IDC_PTZ_ZOOM_OUT, IDC_PTZ_ZOOM_IN, IDC_PTZ_SET_PRESET,
                                   IDC_PTZ_CALL_PRESET, IDC_PTZ_AUTO_CRUISE,
                                   IDC_PTZ_PRESET_NUMBER, IDC_PTZ_PRESET_SPIN};

// A value of the client's INI in the current folder, as a number (0 when absent).
int IniNumber(const char* section, const char* key) {
  CIniFile ini;
  // The path is relative, so the file found depends on the process's current folder. A file that
  // does not open counts as 0, like a missing key.
  if (!ini.Open(".\\Wardvue.ini")) return 0;
  CString value;
  if (!ini.GetValue(section, key, value)) return 0;
  return std::atoi(value);
}

}  // namespace

// The IDC_ preset commands take the number from the edit field first; the ID_ ones use m_preset as
// SetPresetNumber or an earlier button left it.
BEGIN_MESSAGE_MAP(CPtzPane, CNewDialog)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_CTLCOLOR()
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(UM_BUTTON_DOWN, &CPtzPane::OnButtonMessage)
  ON_MESSAGE(UM_BUTTON_UP, &CPtzPane::OnButtonMessage)
  ON_MESSAGE(kPresetStoredMessage, &CPtzPane::OnPresetStored)
  ON_MESSAGE(UM_PANEL_ACTIVATED, &CPtzPane::OnPanelActivated)
  ON_MESSAGE(UM_SELECT_PANE, &CPtzPane::OnSelectPane)
  ON_MESSAGE(UM_STOP_CRUISE, &CPtzPane::OnStopCruise)
  ON_COMMAND(IDC_PTZ_HOME, &CPtzPane::OnHome)
  ON_COMMAND(IDC_PTZ_STOP, &CPtzPane::OnStopCommand)
  ON_COMMAND(IDC_PTZ_SET_PRESET, &CPtzPane::OnSetPresetButton)
  ON_COMMAND(ID_PTZ_SET_PRESET, &CPtzPane::OnSetPreset)
  ON_COMMAND(IDC_PTZ_CALL_PRESET, &CPtzPane::OnCallPresetButton)
  ON_COMMAND(ID_PTZ_CALL_PRESET, &CPtzPane::OnCallPreset)
  ON_COMMAND(IDC_PTZ_AUTO_CRUISE, &CPtzPane::OnAutoCruise)
  ON_COMMAND(IDC_PTZ_STOP_CRUISE, &CPtzPane::OnStopCruiseButton)
  ON_COMMAND(ID_PTZ_AUTO_SCAN, &CPtzPane::StartAutoScan)
  ON_NOTIFY(UDN_DELTAPOS, IDC_PTZ_PRESET_SPIN, &CPtzPane::OnPresetSpin)
END_MESSAGE_MAP()

CPtzPane::CPtzPane()
    : CNewDialog(IDD, nullptr), m_nullBrush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))) {}

CPtzPane::~CPtzPane() {
  // Clears the link only while it still points here, so a pane registered later stays linked.
  if (PtzPaneLink() == this) SetPtzPaneLink(nullptr);
}

BOOL CPtzPane::CreatePane(CWnd* parent) { return Create(IDD, parent); }

BOOL CPtzPane::OnInitDialog() {
  CNewDialog::OnInitDialog();
  // A window given through SetCurrentPane before the dialog existed is kept; the wall is asked
  // only when there is none.
  if (!m_current && PtzWall().selectedPane) m_current = PtzWall().selectedPane();
  SetUpButtons();
  SetDlgItemText(IDC_PTZ_PRESET_NUMBER, "0");
  if (auto* spin = reinterpret_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_PTZ_PRESET_SPIN))) {
    ::SendMessageW(spin->m_hWnd, UDM_SETRANGE32, 0, kPresetCount - 1);
    ::SendMessageW(spin->m_hWnd, UDM_SETPOS32, 0, 0);
  }
  m_preset = 0;
  // Read once per dialog creation: a later change in the INI does not reach m_reverse.
  m_reverse = IniNumber("PTZDIRECTION", "REV") != 0;
  return TRUE;
}

void CPtzPane::SetUpButtons() {
  for (size_t i = 0; i < sizeof kButtons / sizeof kButtons[0]; ++i) {
    const ButtonSetUp& setUp = kButtons[i];
    CRoundButton& button = m_buttons[i];
    // A control missing from the dialog leaves its button object unattached and the others still
    // get set up.
    if (!button.SubclassDlgItem(static_cast<UINT>(setUp.control), this)) continue;
    button.SetBitmaps(setUp.hover, kPictureTransparent, setUp.rest, kPictureTransparent,
                      setUp.disabled, kPictureTransparent);
    button.SetRounded(setUp.rounded ? TRUE : FALSE, FALSE);
    button.m_pNotifyWnd = this;
    // Comes back in the high word of lParam, where OnButtonMessage switches on it, so it must fit
    // in 16 bits.
    button.m_nNotifyId = setUp.reported;
  }
}

BOOL CPtzPane::PreTranslateMessage(MSG* msg) {
  // The pane is a page of the control column: Enter and Escape never close it.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
    // TRUE marks the key as handled, so it is not passed on to the dialog's default button or
    // cancel handling.
    return TRUE;
  }
  return CNewDialog::PreTranslateMessage(msg);
}

// On false the facts hold their defaults (series 0, not playing, handle 0), which is why some
// callers may ignore the result.
bool CPtzPane::CurrentFacts(PtzWindowFacts* facts) const {
  return DescribePtzWindow(m_current, facts);
}

int CPtzPane::GetAccessRank() const {
  PtzWindowFacts facts;
  // 10 lies above kMaxDrivingRank, so callers comparing with that limit refuse when there is no
  // window.
  if (!CurrentFacts(&facts)) return 10;
  return ptz::AccessRank(facts.series, facts.account, facts.rightsGranted);
}

// Does not look at the rank: Move, StopMove, OnHome and the zoom case check it before coming here.
void CPtzPane::SendPtz(unsigned command, unsigned speed) {
  PtzWindowFacts facts;
  if (!CurrentFacts(&facts) || facts.handle == 0) return;
  const LoginHandle handle = facts.handle;
  m_calls.Post([handle, command, speed] { CTRXM_SDKSet::PTZControl(handle, command, speed); });
}

void CPtzPane::Move(unsigned direction) {
  PtzWindowFacts facts;
  if (!CurrentFacts(&facts)) return;
  if (ptz::AccessRank(facts.series, facts.account, facts.rightsGranted) > ptz::kMaxDrivingRank) {
    return;
  }
  // With m_reverse set, MoveLeft on a B-series device sends kRight (4); other series still get
  // kLeft (3).
  SendPtz(ptz::Direction(direction, facts.series, m_reverse != 0), ptz::kSpeed);
}

void CPtzPane::MoveLeft() { Move(ptz::kLeft); }
void CPtzPane::MoveUp() { Move(ptz::kUp); }
void CPtzPane::MoveRight() { Move(ptz::kRight); }
void CPtzPane::MoveDown() { Move(ptz::kDown); }

void CPtzPane::StopMove() {
  // A stop also ends the window's auto-scan, whatever the account may drive.
  if (g_autoCruise && m_current && PtzWall().endAutoScan) PtzWall().endAutoScan(m_current);
  // An H-series "guest" has rank 2 and leaves here, after the scan marks were cleared but without
  // a stop being sent.
  if (GetAccessRank() > ptz::kMaxDrivingRank) return;
  SendPtz(ptz::kStop, ptz::kSpeed);
}

void CPtzPane::StartAutoScan() {
  // beginAutoScan both asks and marks the scan as started, so call it once per start: a second
  // call returns false until endAutoScan clears the mark.
  if (!m_current || !PtzWall().beginAutoScan || !PtzWall().beginAutoScan(m_current, GetTickCount())) return;
  PtzWindowFacts facts;
  if (!CurrentFacts(&facts) || facts.handle == 0) return;
  const LoginHandle handle = facts.handle;
  const bool stepAfter = facts.series == 'V';
  // The V series takes its step 50 ms after the start, on the worker, so the pane never waits.
  m_calls.Post([handle, stepAfter] {
    CTRXM_SDKSet::PTZControl(handle, ptz::kAutoScanStart, ptz::kSpeed);
    if (!stepAfter) return;
    // Calls queued behind this one wait these 50 ms as well, which keeps the start and the step
    // next to each other.
    Sleep(50);
    CTRXM_SDKSet::PTZControl(handle, ptz::kAutoScanStep, ptz::kSpeed);
  });
}

unsigned CPtzPane::ZoomSpeed() const {
  // Only the value 1 gives full speed (63); a missing key or another number gives 0. The INI is
  // opened at each zoom press, so edits apply at once.
  return IniNumber("PTZControl", "speed") == 1 ? ptz::kSpeed : 0;
}

// Serves both button messages: the low word of lParam tells a press (2) from a release, the high
// word names the button. High word 1045 with low word 2 runs MoveLeft; 1045 with another low word
// runs StopMove. Home and Stop match no case and act through their ON_COMMAND entries.
LRESULT CPtzPane::OnButtonMessage(WPARAM, LPARAM lParam) {
  const int reported = HIWORD(lParam);
  const bool pressed = LOWORD(lParam) == 2;
  switch (reported) {
    case ptz::kButtonLeft: pressed ? MoveLeft() : StopMove(); break;
    case ptz::kButtonUp: pressed ? MoveUp() : StopMove(); break;
    case ptz::kButtonRight: pressed ? MoveRight() : StopMove(); break;
    case ptz::kButtonDown: pressed ? MoveDown() : StopMove(); break;
    case ptz::kButtonZoomIn:
    case ptz::kButtonZoomOut: {
      PtzWindowFacts facts;
      if (!CurrentFacts(&facts)) break;
      // ButtonCall sends zoom for the H series only, and turns a release into kStop so that the
      // zoom ends with the button.
      const ptz::Call call =
          ptz::ButtonCall(reported, pressed, facts.series,
                          ptz::AccessRank(facts.series, facts.account, facts.rightsGranted),
                          m_reverse != 0, pressed ? ZoomSpeed() : 0);
      if (call.send) SendPtz(call.command, call.speed);
      break;
    }
    default:
      break;
  }
  return 0;
}

void CPtzPane::OnHome() {
  if (GetAccessRank() > ptz::kMaxDrivingRank) return;
  SendPtz(ptz::kHome, ptz::kSpeed);
}

void CPtzPane::OnStopCommand() { StopMove(); }

int CPtzPane::TypedPreset() const {
  CString text;
  GetDlgItemText(IDC_PTZ_PRESET_NUMBER, text);
  if (text.IsEmpty() || text.GetLength() > 2) return -1;
  char* end = nullptr;
  const unsigned long number = std::strtoul(text, &end, 10);
  // A full parse is required: "07" gives 7, while "8", "3x" and a lone space give -1. "-1" wraps
  // to a huge unsigned number and fails the range test.
  if (*end != '\0' || number >= static_cast<unsigned long>(kPresetCount)) return -1;
  return static_cast<int>(number);
}

// Stored as given; OnSetPreset and OnCallPreset test the range before using it.
void CPtzPane::SetPresetNumber(int preset) { m_preset = preset; }

void CPtzPane::OnSetPresetButton() {
  const int typed = TypedPreset();
  if (typed < 0) return;
  m_preset = typed;
  OnSetPreset();
}

void CPtzPane::OnSetPreset() {
  if (m_preset < 0 || m_preset >= kPresetCount) return;
  PtzWindowFacts facts;
  if (!CurrentFacts(&facts) || facts.handle == 0) return;
  const LoginHandle handle = facts.handle;
  const unsigned preset = static_cast<unsigned>(m_preset);
  // The window is captured now because the selection may move before the device answers. The
  // worker only passes the pointer along and does not read through it.
  CVideoPane* pane = m_current;
  HWND window = m_hWnd;
  m_calls.Post([handle, preset, pane, window] {
    // The mask only records what the device confirmed.
    if (CTRXM_SDKSet::PTZPreset(handle, PTZ_PRESET_SET, preset) > 0) {
      ::PostMessageW(window, kPresetStoredMessage, preset, PointerParam(pane));
    }
  });
}

LRESULT CPtzPane::OnPresetStored(WPARAM wParam, LPARAM lParam) {
  if (IDeviceListPaneLink* list = DeviceListPaneLink()) {
    // Uses the window carried by the message, not m_current, so the flag goes to the window the
    // preset was set for.
    list->SetPresetFlag(ParamPointer<CVideoPane>(lParam), static_cast<int>(wParam), 1);
  }
  return 0;
}

void CPtzPane::OnCallPresetButton() {
  const int typed = TypedPreset();
  if (typed < 0 || !m_current) return;
  IDeviceListPaneLink* list = DeviceListPaneLink();
  // A preset not marked in the mask is not called, and m_preset then keeps its former value.
  if (!list || !list->IsPresetSet(m_current, typed)) return;
  m_preset = typed;
  OnCallPreset();
}

void CPtzPane::OnCallPreset() {
  if (m_preset < 0 || m_preset >= kPresetCount) return;
  PtzWindowFacts facts;
  if (!CurrentFacts(&facts) || facts.handle == 0) return;
  const LoginHandle handle = facts.handle;
  const unsigned preset = static_cast<unsigned>(m_preset);
  m_calls.Post([handle, preset] { CTRXM_SDKSet::PTZPreset(handle, PTZ_PRESET_GOTO, preset); });
}

void CPtzPane::OnAutoCruise() {
  if (PtzWall().addToCruise && m_current) PtzWall().addToCruise(m_current);
  SetCruiseState(true);
}

void CPtzPane::OnStopCruiseButton() {
  // Removal must come first: SetCruiseState(false) runs UpdateButtons, which for an H-series
  // window still in the list would switch the cruise state on again.
  if (PtzWall().removeFromCruise && m_current) PtzWall().removeFromCruise(m_current);
  SetCruiseState(false);
}

// Steps the text itself and stops at both ends: up turns "3" into "4" but leaves "7". m_preset
// changes only when a set or call button reads the field.
void CPtzPane::OnPresetSpin(NMHDR* header, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
  CString text;
  GetDlgItemText(IDC_PTZ_PRESET_NUMBER, text);
  const int number = std::atoi(text);
  char written[16];
  if (change->iDelta == 1 && number < kPresetCount - 1) {
    wsprintfA(written, "%d", number + 1);
    SetDlgItemText(IDC_PTZ_PRESET_NUMBER, written);
  } else if (change->iDelta == -1 && number > 0) {
    wsprintfA(written, "%d", number - 1);
    SetDlgItemText(IDC_PTZ_PRESET_NUMBER, written);
  }
  *result = 0;
}

LRESULT CPtzPane::OnPanelActivated(WPARAM, LPARAM) {
  g_ptzPanelActive = 1;
  // Takes the wall's answer even when it is null, unlike TakeSelectedWindow, which keeps the
  // former window.
  if (PtzWall().selectedPane) m_current = PtzWall().selectedPane();
  PtzWindowFacts facts;
  CurrentFacts(&facts);
  UpdateButtons(facts.playing ? 1 : 0);
  return 0;
}

void CPtzPane::TakeSelectedWindow() {
  CVideoPane* selected = PtzWall().selectedPane ? PtzWall().selectedPane() : nullptr;
  if (selected) {
    m_current = selected;
    // The settings pages read the window's records again: its device may have started since.
    if (m_windowChanged) m_windowChanged(m_current);
  }
  PtzWindowFacts facts;
  if (!CurrentFacts(&facts)) return;
  // Returning above leaves the controls as they were when the window cannot be described.
  UpdateButtons(facts.holdsDevice && facts.playing ? 1 : 0);
}

LRESULT CPtzPane::OnSelectPane(WPARAM, LPARAM lParam) {
  m_current = ParamPointer<CVideoPane>(lParam);
  // The handler runs before the controls are updated, and is told even when the same window is
  // selected again.
  if (m_windowChanged) m_windowChanged(m_current);
  PtzWindowFacts facts;
  CurrentFacts(&facts);
  UpdateButtons(facts.holdsDevice && facts.playing ? 1 : 0);
  return 0;
}

LRESULT CPtzPane::OnStopCruise(WPARAM, LPARAM) { return 0; }

void CPtzPane::SetCurrentPane(CVideoPane* pane) {
  // Null is ignored, so a caller cannot clear the current window this way.
  if (pane) m_current = pane;
}

void CPtzPane::EnableControl(int id, bool enable) {
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, enable ? TRUE : FALSE);
}

void CPtzPane::UpdateButtons(short playing) {
  PtzWindowFacts facts;
  if (!CurrentFacts(&facts)) return;
  const int rank = ptz::AccessRank(facts.series, facts.account, facts.rightsGranted);
  if (facts.series == 'H') {
    const int p = facts.model.GetCapability(5);
    // P must be 0 or 9, where 9 is also the answer for generic codes; a code without P gives -1
    // and keeps the arrows off. A playing window with P 0 enables them for "user" (rank 1) but not
    // for "guest" (rank 2).
    const bool directions = playing && (p == 0 || p == 9) && rank <= 1;
    for (int id : kDirectionControls) EnableControl(id, directions);
    // Returns early because the preset loop below could enable controls that a cruise must keep
    // disabled.
    if (PtzWall().isInCruise && PtzWall().isInCruise(m_current)) {
      SetCruiseState(true);
      return;
    }
    // Has to follow the direction loop, which may just have enabled Home and Stop.
    if (facts.model.DisablesHomeStop()) {
      EnableControl(IDC_PTZ_HOME, false);
      EnableControl(IDC_PTZ_STOP, false);
    }
    const bool presets = facts.model.AllowsPresets();
    for (int id : kPresetControls) EnableControl(id, presets);
    return;
  }
  // Series other than H get no preset, cruise or zoom controls; their arrows, Home and Stop depend
  // on playing and rank alone.
  for (int id : kPresetControls) EnableControl(id, false);
  const bool directions = playing && rank <= 1;
  for (int id : kDirectionControls) EnableControl(id, directions);
}

void CPtzPane::SetCruiseState(bool on) {
  if (!on) {
    // Ending the cruise gives back what the series, rank and model code allow, not more.
    PtzWindowFacts facts;
    CurrentFacts(&facts);
    // UpdateButtons can call back with true for a window still in the cruise. That ends there,
    // since the branch below does not call UpdateButtons.
    UpdateButtons(facts.playing ? 1 : 0);
    return;
  }
  EnableControl(IDC_PTZ_STOP_CRUISE, true);
  for (int id : kCruiseControls) EnableControl(id, false);
}

void CPtzPane::WaitForDeviceCalls() {
  // The queue must be idle first, so that the results are already posted when the loop below looks
  // for them. The loop's message range leaves ordinary input waiting.
  m_calls.WaitIdle();
  MSG msg;
  while (::PeekMessageW(&msg, m_hWnd, kPresetStoredMessage, kPresetStoredMessage, PM_REMOVE)) {
    ::DispatchMessageW(&msg);
  }
}

HBRUSH CPtzPane::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) {
  // Edits keep their own background; everything else shows the pane's picture through.
  if (ctlColor == CTLCOLOR_EDIT) return CNewDialog::OnCtlColor(dc, window, ctlColor);
  const int id = window ? window->GetDlgCtrlID() : 0;
  if (id == IDC_PTZ_PRESET_LABEL || id == IDC_PTZ_TITLE) dc->SetTextColor(kLabelColour);
  dc->SetBkMode(TRANSPARENT);
  // A stock brush belongs to the system, so it is neither created for each call nor deleted with
  // the pane.
  return m_nullBrush;
}

void CPtzPane::OnShowWindow(BOOL show, UINT status) {
  CNewDialog::OnShowWindow(show, status);
  // Repeated at each show, so the texts are translated again after the pane was hidden.
  if (show) g_language.TranslateWindow(m_hWnd, FALSE);
}
