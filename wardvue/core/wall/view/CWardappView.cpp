/*
 * Turns mouse, key, menu and timer input on the video wall into selection, drags, zoom, recording,
 * snapshots and PTZ calls. m_dragState carries a drag from OnMouseMove through OnSetCursor to
 * OnLButtonUp, while m_menuPane holds the pane that menu commands and the frame's F2 and F4 act
 * on. A dropped device, the alarm log and the supervisor pass run on other threads; a drop's
 * result comes back as a posted message that owns its data. OnDestroy stops and joins these
 * threads before the window goes, and PostNcDestroy decides whether the view object may go too.
 */
#include "wall/view/CWardappView.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "app/AppGlobals.h"
#include "app/ClientClock.h"
#include "app/ClientMessageBox.h"
#include "app/ClientMessages.h"
#include "devices/storage/CRecordIndex.h"
#include "devices/storage/CRecordSupervisor.h"
#include "devices/schedules/ScheduleTexts.h"
#include "frame/FrameViewLink.h"
#include "helpers/ClientHelpers.h"
#include "devices/list/DeviceWebPage.h"
#include "devices/list/ViewDeviceWall.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "panelkit/records/StDevInfo.h"
#include "panes/PaneLinks.h"
#include "panes/ptz/PtzWindowLink.h"
#include "res/wall_ids.h"
#include "settings/IniSettings.h"
#include "settings/SystemSettings.h"
#include "thread/BoundedWait.h"
#include "thread/LateThreadReport.h"
#include "thread/ThreadStart.h"
#include "wall/windows/WallText.h"
#include "wall/windows/CVideoPane.h"
#include "wall/view/ViewPtzHooks.h"
#include "wall/snapshots/CSnapshotDialog.h"
#include "wall/alarms/ChannelStatus.h"

IMPLEMENT_DYNCREATE(CWardappView, CView)

BEGIN_MESSAGE_MAP(CWardappView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_DISPLAYCHANGE, &CWardappView::OnDisplayChange)
  ON_MESSAGE(UM_PANE_CONNECTION, &CWardappView::OnPaneConnection)
  ON_MESSAGE(UM_VIDEO_STATE, &CWardappView::OnVideoState)
  ON_MESSAGE(UM_MOTION_AREAS, &CWardappView::OnMotionAreas)
  ON_MESSAGE(UM_ALARM, &CWardappView::OnAlarm)
  ON_MESSAGE(UM_ALARM_RECORD_DONE, &CWardappView::OnAlarmRecordDone)
  ON_MESSAGE(UM_TOGGLE_RECORD, &CWardappView::OnToggleRecord)
  ON_MESSAGE(UM_SCHEDULE_RECORD, &CWardappView::OnScheduleRecord)
  ON_MESSAGE(UM_STOP_RECORD, &CWardappView::OnStopRecord)
  ON_MESSAGE(UM_DROP_STARTED, &CWardappView::OnDropStarted)
  ON_MESSAGE(UM_ALARM_SNAPSHOTS, &CWardappView::OnAlarmSnapshots)
  // The frame's F2 and F4 come as commands routed through the frame.
  ON_COMMAND(ID_PANE_SNAPSHOT, &CWardappView::OnSnapshotCommand)
  ON_COMMAND(ID_PANE_RECORD, &CWardappView::OnRecordCommand)
END_MESSAGE_MAP()

namespace {

// A press must last this long before moving the mouse counts as swapping panes, so a click with a
// slight shake swaps nothing.
constexpr DWORD kSwapDelayMs = 200;

HCURSOR CursorOr(UINT id, LPCSTR fallback) {
  HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
  return cursor ? cursor : LoadCursorA(nullptr, fallback);
}

// Language texts hold a line break as the two characters backslash and n; they become one newline
// here. A null text gives an empty string.
CString WithLineBreaks(const char* text) {
  CString result(text ? text : "");
  result.Replace("\\n", "\n");
  return result;
}

// The B and L modules measure the rate themselves: pictures per second from the last gap
// between two pictures.
bool ModuleGivesPicturesPerSecond(char letter) { return letter == 'B' || letter == 'L'; }

// The job of one dropped device. Ownership moves from StartDroppedDevice to the thread, then with
// the posted UM_DROP_STARTED to OnDropStarted, which deletes it; DropHelperResults deletes those
// still queued at teardown.
struct DropStart {
  CWardappView* view;
  CVideoPane* pane;
  _stDEVINFO* device;
  char alias[sizeof(_stDEVINFO::alias)];
};

}  // namespace

// The stop event is manual-reset, so once set it stays set for every later wait; the join event
// resets itself after releasing one wait. Both swap and drop cursors fall back to system ones when
// the resource does not load.
CWardappView::CWardappView()
    : m_openSnapshotDialog(nullptr),
      m_wall(this, static_cast<unsigned>(g_paneCount)),
      m_arrowCursor(LoadCursorA(nullptr, IDC_ARROW)),
      m_noCursor(LoadCursorA(nullptr, IDC_NO)),
      m_swapCursor(CursorOr(IDC_SWAP_CURSOR, IDC_SIZEALL)),
      m_dropCursor(CursorOr(IDC_DROP_CURSOR, IDC_CROSS)),
      m_cruiseStopEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_cruiseJoinEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      m_supervisorHost(*this) {
  m_openSnapshotDialog = &OpenSnapshotDialog;
}

CWardappView::~CWardappView() {
  // Reached only when the view's threads have ended (PostNcDestroy), or for a view that never
  // had a window.
  StopCruiseThread(kTeardownMs);
  JoinHelperThreads(kTeardownMs);
  // Closed only after the waits above, because a cruise thread still running could wait on these
  // handles. Either is null when CreateEventA failed.
  if (m_cruiseStopEvent) CloseHandle(m_cruiseStopEvent);
  if (m_cruiseJoinEvent) CloseHandle(m_cruiseJoinEvent);
}

BOOL CWardappView::PreCreateWindow(CREATESTRUCTA& cs) {
  // Clipping keeps the view's own painting from drawing over its child and sibling windows.
  cs.style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  return CView::PreCreateWindow(cs);
}

int CWardappView::OnCreate(LPCREATESTRUCTA cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  const int stretch = (g_settings.CtrlBit & CTRL_STRETCH_VIDEO) ? 1 : 0;
  for (int i = 0; i < CVideoWall::kPaneCount; ++i) {
    CVideoPane* pane = m_wall.GetPane(i);
    pane->CreateSurface();
    pane->m_stretch = stretch;
    m_scheduleRecordOn[i] = 0;
    m_manualRecordOn[i] = 1;
  }
  // Comes after the loop, so the wall is registered only once every pane had CreateSurface called
  // and its stretch and record flags set. OnDestroy withdraws it first.
  RegisterViewDeviceWall(this);
  return 0;
}

void CWardappView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  LoadScheduleTexts();
  StartStatusThread();
  // The first check comes after 5 seconds; OnTimer then sets the timer again with 1 second. The
  // test on the id keeps a second initial update from restarting the wait.
  if (!m_recordTimerId) m_recordTimerId = SetTimer(TIMER_RECORD_CHECK, 5000);
  m_rateFormatH = g_language.GetFormat("#0246");
  m_rateFormat = g_language.GetFormat("#0247");
  StartCruiseThread();
  SetPtzWallHooks(ViewPtzHooks());
}

void CWardappView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // A minimised window reports a size of 0 by 0; skipping it keeps the last layout of the panes.
  if (cx > 0 && cy > 0) {
    RECT client;
    GetClientRect(&client);
    m_wall.OnResize(client);
  }
}

// Claims the background as erased, since OnDraw has the wall draw the client area; an erase before
// each paint would flicker.
BOOL CWardappView::OnEraseBkgnd(CDC*) { return TRUE; }

void CWardappView::OnDraw(CDC* dc) { m_wall.Draw(dc->GetSafeHdc()); }

void CWardappView::ShowBox(const char* key, UINT icon, bool lineBreaks) {
  const CString text = lineBreaks ? WithLineBreaks(WallText(key)) : CString(WallText(key));
  ClientMessageBox(GetSafeHwnd(), text, WallText("#0157"), MB_OK | icon);
}

void CWardappView::RepaintBottomBar(CVideoPane* pane) {
  if (pane && pane->IsRecording()) pane->InvalidateBottomBar();
}

// --- Mouse --------------------------------------------------------------------------------

void CWardappView::SelectFromClick(int index) {
  CVideoPane* pane = m_wall.GetPane(index);
  const int previous = m_wall.SelectPaneAndRepaint(index);
  if (previous != index) SendToPtzPane(UM_SELECT_PANE, static_cast<WPARAM>(index), PointerParam(pane));
  // The list's row follows, so its commands (modify, web page, delete) act on this device.
  _stDEVINFO device;
  IDeviceListPaneLink* list = DeviceListPaneLink();
  if (list && pane && pane->CopyDevice(device)) list->SelectDevice(device.alias);
}

void CWardappView::OnLButtonDown(UINT flags, CPoint point) {
  const int index = m_wall.HitTestIndex(point.x, point.y);
  if (index < 0) return;
  CVideoPane* pane = m_wall.GetPane(index);
  SelectFromClick(index);
  // Set on every left click that hits a pane, even an empty one, so F2 and F4 follow the last
  // clicked window.
  m_menuPane = pane;
  m_dragStartTick = GetTickCount();
  // Buttons and swap drags exist only on a playing pane. A press beside the buttons makes the pane
  // the drag source; whether it becomes a swap is settled in OnMouseMove.
  if (pane && pane->m_playing) {
    switch (pane->HitTestButton(point.x, point.y)) {
      case CVideoPane::kRecordButton:
        ToggleRecordFromUser(pane);
        break;
      case CVideoPane::kSnapshotButton:
        SnapshotFromUser(pane);
        break;
      case CVideoPane::kListenButton:
        pane->m_listening = !pane->m_listening;
        RepaintBottomBar(pane);
        pane->InvalidateBottomBar();
        SetListen(pane, pane->m_listening);
        break;
      case CVideoPane::kTalkButton: {
        // Unlike listening, which flips before SetListen is called, talking changes only when
        // SetTalk succeeds. A failure to switch on is shown to the user; a failure to switch off
        // leaves the flag as it was, silently.
        const int on = !pane->m_talking;
        if (SetTalk(pane, on)) {
          pane->m_talking = on;
          RepaintBottomBar(pane);
          pane->InvalidateBottomBar();
        } else if (on) {
          ShowBox("#0252", MB_ICONINFORMATION, true);
        }
        break;
      }
      default:
        m_dragSrcIndex = static_cast<short>(index);
        m_dragSrcPane = pane;
        break;
    }
  }
  CView::OnLButtonDown(flags, point);
}

// The pane's recording mark follows the result: above 0 flips it, -1 shows a message, and any
// other value changes nothing on the screen.
void CWardappView::ToggleRecordFromUser(CVideoPane* pane) {
  const int recording = pane->IsRecording();
  const int result = ToggleManualRecord(pane, !recording);
  if (result > 0) {
    pane->SetRecording(!recording);
    pane->InvalidateBottomBar();
  } else if (result == -1) {
    ShowBox("#0248", MB_ICONINFORMATION);
  }
}

void CWardappView::SnapshotFromUser(CVideoPane* pane) {
  if (TakeSnapshot(pane) == -1) ShowBox("#0251", MB_ICONINFORMATION);
}

// Works out m_dragState anew on every move: 1 for a valid swap, 2 for a device from the list over
// a pane without one, -1 where a release would do nothing, 0 for no drag. A swap drag has
// precedence over a list drag.
void CWardappView::OnMouseMove(UINT flags, CPoint point) {
  IDeviceListPaneLink* list = DeviceListPaneLink();
  if (m_dragSrcPane) {
    m_dragDstIndex = static_cast<short>(m_wall.HitTestIndex(point.x, point.y));
    m_dragDstPane = m_wall.GetPane(m_dragDstIndex);
    // With a press at tick 1000, a move at 1150 leaves the state at 0, and one at 1250 over
    // another pane makes it 1. The unsigned difference stays right when the tick count wraps.
    if (GetTickCount() - m_dragStartTick < kSwapDelayMs) {
      m_dragState = 0;
    } else {
      const bool valid = m_dragSrcPane && m_dragDstPane && m_dragSrcIndex >= 0 && m_dragDstIndex >= 0 &&
                         m_dragSrcPane != m_dragDstPane;
      m_dragState = valid ? 1 : -1;
    }
  } else if (list && list->IsDraggingDevice()) {
    CVideoPane* pane = m_wall.HitTestPane(point.x, point.y);
    m_dragState = pane && !pane->HasDevice() ? 2 : -1;
  } else {
    m_dragState = 0;
  }
  CView::OnMouseMove(flags, point);
}

// Shows the state OnMouseMove computed last. Returning TRUE ends the cursor handling, otherwise
// the default would put the class cursor back. Borders and the caption go to the base class.
BOOL CWardappView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (hitTest != HTCLIENT) return CView::OnSetCursor(window, hitTest, message);
  switch (m_dragState) {
    case 1: ::SetCursor(m_swapCursor); break;
    case 2: ::SetCursor(m_dropCursor); break;
    case -1: ::SetCursor(m_noCursor); break;
    default: ::SetCursor(m_arrowCursor); break;
  }
  return TRUE;
}

void CWardappView::ResetDrag() {
  // Index -1 and a null pane mean that no drag runs; OnMouseMove tests the source pane to tell a
  // swap from a list drag.
  m_dragSrcIndex = m_dragDstIndex = -1;
  m_dragSrcPane = m_dragDstPane = nullptr;
  m_dragState = 0;
}

// Finishes whichever drag OnMouseMove found valid. The drag marks are cleared in every case, also
// when the release did nothing, or the next move would go on with the old source.
void CWardappView::OnLButtonUp(UINT flags, CPoint point) {
  IDeviceListPaneLink* list = DeviceListPaneLink();
  if (m_dragState == 1 && m_dragSrcPane && m_dragDstPane) {
    m_wall.SwapPanes(m_dragSrcIndex, m_dragDstIndex);
    RECT client;
    GetClientRect(&client);
    // Sent, not posted: OnSize has laid the swapped panes out again before SelectAt looks for the
    // pane under the pointer, so the selection goes by the new positions.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    m_wall.ClearSelection();
    m_wall.SelectAt(point.x, point.y);
    Invalidate(FALSE);
  } else if (m_dragState == 2 && list) {
    const CString alias = list->GetDraggedAlias();
    _stDEVINFO* device = list->FindDevice(alias);
    CVideoPane* pane = m_wall.HitTestPane(point.x, point.y);
    // Bound under the records' lock: the list's threads bind and copy records meanwhile.
    if (device && pane && !pane->HasDevice() && list->ExchangeWindow(alias, nullptr, pane)) {
      ::SetCursor(m_arrowCursor);
      m_dragState = 0;
      // Reached only when the exchange bound the pane to the device; a pane that got a device in
      // the meantime fails the test above and nothing starts.
      StartDroppedDevice(pane, device);
    }
  }
  if (list) list->ClearDragMark();
  ResetDrag();
  CView::OnLButtonUp(flags, point);
}

void CWardappView::CancelDeviceDrag() {
  if (m_dragState != 2) return;
  m_dragState = 0;
  ::SetCursor(m_arrowCursor);
}

// A dropped device starts on a thread of its own: logging in can wait on the network.
void CWardappView::StartDroppedDevice(CVideoPane* pane, _stDEVINFO* device) {
  DropStart* start = new DropStart{this, pane, device, {}};
  // The alias is copied into the job, so a failed start can release the window by name without
  // reading the device record again. snprintf cuts a longer alias and keeps the ending zero.
  std::snprintf(start->alias, sizeof start->alias, "%s", device->alias);
  // Without its thread the drop fails as a failed start does: the device leaves the window.
  if (!RunOnHelperThread(&CWardappView::DropStartThread, start))
    OnDropStarted(static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(start));
}

DWORD WINAPI CWardappView::DropStartThread(void* param) {
  DropStart* start = static_cast<DropStart*>(param);
  const short result = start->pane->StartVideo(start->device);
  // The short is widened to int first, so -1 keeps its sign through WPARAM and OnDropStarted gets
  // -1 back from its cast. Once posted, the job belongs to the message and must not be touched
  // here; when the post fails, this thread still owns it.
  if (!::PostMessageA(start->view->GetSafeHwnd(), UM_DROP_STARTED, static_cast<WPARAM>(static_cast<int>(result)),
                      reinterpret_cast<LPARAM>(start))) {
    delete start;
  }
  return 0;
}

// Also called directly by StartDroppedDevice when no thread could start, with -1 as the result. A
// failed start undoes the binding: the same exchange as in OnLButtonUp, with the pane now as the
// old window and null as the new one.
LRESULT CWardappView::OnDropStarted(WPARAM wParam, LPARAM lParam) {
  DropStart* start = reinterpret_cast<DropStart*>(lParam);
  const int result = static_cast<int>(wParam);
  if (result < 0) {
    ShowBox("#0253", MB_ICONINFORMATION);
    if (IDeviceListPaneLink* list = DeviceListPaneLink()) list->ExchangeWindow(start->alias, start->pane, nullptr);
  }
  delete start;
  return 0;
}

void CWardappView::OnLButtonDblClk(UINT, CPoint point) { ToggleZoom(point.x, point.y); }

// A double click and Escape both come here. A pane that is not the zoomed one is zoomed, the
// zoomed one is put back, and the frame's full screen is toggled along with it either way.
void CWardappView::ToggleZoom(int x, int y) {
  const int index = m_wall.HitTestIndex(x, y);
  CVideoPane* pane = m_wall.GetPane(index);
  if (!pane) return;
  if (IFrameViewLink* frame = FrameViewLink()) frame->ToggleViewFullScreen(GetSafeHwnd());
  if (m_wall.GetZoomedIndex() != index) {
    // Recorded before ZoomPane here and cleared after it in the other branch, so the zoomed index
    // is set while ZoomPane runs in both directions.
    m_wall.SetZoomedIndex(static_cast<short>(index));
    m_wall.ZoomPane(1, index);
    pane->LayoutRegions();
  } else {
    m_wall.ZoomPane(0, index);
    m_wall.SetZoomedIndex(-1);
    pane->LayoutRegions();
  }
  Invalidate(FALSE);
}

LRESULT CWardappView::OnDisplayChange(WPARAM, LPARAM) {
  if (IFrameViewLink* frame = FrameViewLink()) frame->LayoutAfterDisplayChange();
  return 0;
}

void CWardappView::OnRButtonDown(UINT flags, CPoint point) {
  const int index = m_wall.HitTestIndex(point.x, point.y);
  if (index < 0) return;
  CVideoPane* pane = m_wall.GetPane(index);
  SelectFromClick(index);
  // Cleared first, so a right click on a pane without a device leaves no target and later menu or
  // key commands do nothing.
  m_menuPane = nullptr;
  if (pane && pane->HasDevice()) {
    m_menuPane = pane;
    CMenu menu;
    if (menu.LoadMenu(IDR_PANE_MENU)) {
      CMenu* popup = menu.GetSubMenu(0);
      if (popup) {
        TranslateMenuLabels(popup, g_language);
        if (pane->m_stretch) popup->CheckMenuItem(ID_PANE_STRETCH, MF_BYCOMMAND | MF_CHECKED);
        // The click is in client coordinates while the popup is placed in screen coordinates. The
        // choice is not returned here; it arrives as a WM_COMMAND and goes through OnCommand.
        POINT screen = point;
        ClientToScreen(&screen);
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
      }
    }
  }
  CView::OnRButtonDown(flags, point);
}

// Takes the pane menu's commands sent to this window. Those routed by the frame reach
// OnSnapshotCommand and OnRecordCommand through the message map instead; both ways end in
// RunMenuCommand.
BOOL CWardappView::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case ID_PANE_STOP_VIDEO: case ID_PANE_STRETCH: case ID_PANE_WEB_PAGE: case ID_PANE_MODIFY_DEVICE:
    case ID_PANE_DELETE_DEVICE: case ID_PANE_SNAPSHOT: case ID_PANE_RECORD:
      RunMenuCommand(LOWORD(wParam));
      return TRUE;
    default:
      return CView::OnCommand(wParam, lParam);
  }
}

void CWardappView::OnSnapshotCommand() { RunMenuCommand(ID_PANE_SNAPSHOT); }

void CWardappView::OnRecordCommand() { RunMenuCommand(ID_PANE_RECORD); }

// Acts on the last clicked pane, not on the wall's current selection. Stopping, modifying and
// deleting are handed to the device list, which gets the pane as the message parameter.
void CWardappView::RunMenuCommand(UINT command) {
  CVideoPane* pane = m_menuPane;
  if (!pane) return;
  switch (command) {
    case ID_PANE_STOP_VIDEO:
      SendToDeviceListPane(UM_STOP_PANE_VIDEO, 0, PointerParam(pane));
      if (g_ptzPanelActive) SendToPtzPane(UM_SELECT_PANE, 0, PointerParam(pane));
      break;
    case ID_PANE_STRETCH:
      pane->SetStretch(!pane->m_stretch);
      break;
    case ID_PANE_WEB_PAGE:
      {
        _stDEVINFO device;
        // Address and port come from a copy of the record, and nothing opens when the pane has no
        // device to copy.
        if (pane->CopyDevice(device)) OpenDeviceWebPage(device.address, device.port);
      }
      break;
    case ID_PANE_MODIFY_DEVICE:
      SendToDeviceListPane(UM_MODIFY_PANE_DEVICE, 0, PointerParam(pane));
      break;
    case ID_PANE_DELETE_DEVICE:
      SendToDeviceListPane(UM_DELETE_PANE_DEVICE, 0, PointerParam(pane));
      // The device is being removed from this pane, so it must not stay the target of a later F2
      // or F4.
      m_menuPane = nullptr;
      break;
    case ID_PANE_SNAPSHOT:
      SnapshotFromUser(pane);
      break;
    case ID_PANE_RECORD:
      if (pane->m_playing) ToggleRecordFromUser(pane);
      else ShowBox("#0248", MB_ICONINFORMATION);
      break;
  }
}

// --- Keys ---------------------------------------------------------------------------------

BOOL CWardappView::PreTranslateMessage(MSG* msg) {
  // The result is not used: a key handled here still goes through the base class and normal
  // dispatch.
  HandleKey(msg);
  return CView::PreTranslateMessage(msg);
}

// Arrow keys start a move on key down and stop it on key up. Apart from Escape, the other keys act
// on key up only, so holding one down does not repeat its command. Everything but Escape needs a
// selected, playing pane and the PTZ pane; the PTZ pane is pointed at the selected pane before any
// command.
bool CWardappView::HandleKey(const MSG* msg) {
  if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP) return false;
  const UINT key = static_cast<UINT>(msg->wParam);
  const bool down = msg->message == WM_KEYDOWN;
  if (down && key == VK_ESCAPE) {
    CancelDeviceDrag();
    ResetDrag();
    if (m_wall.GetZoomedIndex() >= 0) {
      CVideoPane* zoomed = m_wall.GetPane(m_wall.GetZoomedIndex());
      // One pixel inside the corner of the zoomed pane: ToggleZoom finds its pane by a hit test,
      // and this point leads it back to the zoomed one, which it then restores.
      if (zoomed) ToggleZoom(zoomed->m_rect.left + 1, zoomed->m_rect.top + 1);
    }
    return true;
  }
  CVideoPane* pane = m_wall.GetSelectedPane();
  IPtzPaneLink* ptz = PtzPaneLink();
  if (!pane || !pane->m_playing || !ptz) return false;
  ptz->SetCurrentPane(pane);
  HWND ptzWindow = ptz->GetPaneWindow();
  // Sent, so the PTZ window has handled the command before the next line runs; without that window
  // the command is dropped.
  auto command = [ptzWindow](UINT id) {
    if (ptzWindow) ::SendMessageA(ptzWindow, WM_COMMAND, id, 0);
  };
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (down) {
    switch (key) {
      case VK_LEFT: ptz->MoveLeft(); return true;
      case VK_UP: ptz->MoveUp(); return true;
      case VK_RIGHT: ptz->MoveRight(); return true;
      case VK_DOWN: ptz->MoveDown(); return true;
      default: return false;
    }
  }
  if (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN) {
    ptz->StopMove();
    return true;
  }
  if (ctrl && key == VK_PRIOR) {
    SendToPtzPane(UM_BUTTON_DOWN, 0, 0x20002);
    return true;
  }
  if (ctrl && key == VK_NEXT) {
    SendToPtzPane(UM_BUTTON_DOWN, 0, 0x10002);
    return true;
  }
  if (key == VK_END) {
    command(209);
    return true;
  }
  if (key == VK_HOME) {
    command(206);
    return true;
  }
  // Keys count from 1, preset numbers from 0: Ctrl+3 gives digit 3 and preset number 2. The top
  // row covers 1 to 8, the number pad 1 to 4. The command goes out only when the list has that
  // preset marked as set.
  int digit = -1;
  if (key >= '1' && key <= '8') digit = static_cast<int>(key - '0');
  if (key >= VK_NUMPAD1 && key <= VK_NUMPAD4) digit = static_cast<int>(key - VK_NUMPAD0);
  if (digit > 0 && ctrl) {
    ptz->SetPresetNumber(digit - 1);
    IDeviceListPaneLink* list = DeviceListPaneLink();
    if (list && list->IsPresetSet(pane, digit - 1)) command(232);
    return true;
  }
  // F1 gives n = 1 and preset number 0, F8 gives 7. The key alone only chooses the number; Ctrl
  // also sends a command, and Shift clears the preset's flag. With both held, Ctrl wins.
  if (key >= VK_F1 && key <= VK_F8) {
    const int n = static_cast<int>(key - VK_F1) + 1;
    ptz->SetPresetNumber(n - 1);
    if (ctrl) {
      command(230);
    } else if (shift) {
      if (IDeviceListPaneLink* list = DeviceListPaneLink()) list->SetPresetFlag(pane, n - 1, 0);
    }
    return true;
  }
  // With Ctrl held besides Alt, Windows sends plain WM_KEYUP rather than the system key messages,
  // so these combinations pass the test at the top.
  if (ctrl && alt) {
    switch (key) {
      case 'E':
        if (g_autoCruise) command(209);
        return true;
      case 'S':
        // The request flag is set before the command and checked here, so pressing S again while
        // it is still set sends nothing more.
        if (g_autoCruise && !pane->m_autoScanRequest) {
          pane->m_autoScanRequest = 1;
          command(1071);
        }
        return true;
      case 'T': RemoveFromCruiseList(m_wall.GetSelectedPane()); return true;
      case 'Z': AddToCruiseList(m_wall.GetSelectedPane()); return true;
      default: break;
    }
  }
  return false;
}

// --- Timers, status thread, teardown ------------------------------------------------------

bool CWardappView::RunOnHelperThread(LPTHREAD_START_ROUTINE body, void* param) {
  HANDLE thread = wvthread::StartThread("view helper", body, param);
  if (!thread) return false;
  m_helperThreads.Keep(thread);
  return true;
}

bool CWardappView::JoinHelperThreads(DWORD ms) {
  // Helpers post their results, but a dropped device's start may reach windows of this thread
  // by a sent message: the wait answers those.
  if (m_helperThreads.WaitAll(ms, &wvthread::WaitServingSentMessages)) return true;
  wvthread::ReportLateThread("view helper", ms);
  return false;
}

void CWardappView::OnTimer(UINT_PTR id) {
  if (id == TIMER_RECORD_CHECK) {
    KillTimer(TIMER_RECORD_CHECK);
    // The change from 0 to 1 claims the pass: while one runs, the tick finds 1 and wakes nobody,
    // so no extra pass queues up. A failed wake gives the claim back, otherwise later ticks would
    // be locked out. RunSupervisorPass clears it at its end.
    if (InterlockedCompareExchange(&m_supervisorRunning, 1, 0) == 0 && !m_supervisorWorker.Wake()) {
      InterlockedExchange(&m_supervisorRunning, 0);
    }
    m_recordTimerId = SetTimer(TIMER_RECORD_CHECK, 1000);
  } else if (id == TIMER_ALARM_LOG) {
    // A flush that cannot start leaves its lines queued for the next tick.
    if (m_alarmLog.BeginFlush() && !RunOnHelperThread(&CWardappView::AlarmLogThread, this)) m_alarmLog.CancelFlush();
  } else {
    CView::OnTimer(id);
  }
}

void CWardappView::RunSupervisorPass() {
  CRecordSupervisor(m_supervisorHost, g_recordIndex, m_oldestDayDeleter).RunPass();
  InterlockedExchange(&m_supervisorRunning, 0);
}

DWORD WINAPI CWardappView::AlarmLogThread(void* self) {
  static_cast<CWardappView*>(self)->m_alarmLog.Flush();
  return 0;
}

void CWardappView::QueueAlarmLogLine(const CString& line) { m_alarmLog.Queue(line); }

void CWardappView::StartStatusThread() {
  if (m_statusThread.Running()) return;
  // Set before the thread starts, because its loop ends as soon as it reads 0.
  InterlockedExchange(&m_statusRunning, 1);
  m_statusThread.Start(&CWardappView::StatusThread, this);
}

// Each window's last turn, and what an idle window showed when it was last repainted.
struct CWardappView::StatusRound {
  // 0 means that the window has had no measured turn yet; RefreshRates then shows a rate of 0.
  DWORD lastTicks[CVideoWall::kPaneCount] = {};
  CVideoPane::IdleLook idleLook[CVideoWall::kPaneCount];
  bool idleSeen[CVideoWall::kPaneCount] = {};
};

DWORD WINAPI CWardappView::StatusThread(void* self) {
  CWardappView* view = static_cast<CWardappView*>(self);
  StatusRound round;
  // Exchanging 0 for 0 changes nothing and serves as an atomic read of the flag that OnDestroy
  // clears.
  while (InterlockedCompareExchange(&view->m_statusRunning, 0, 0)) {
    const DWORD start = GetTickCount();
    view->RefreshRates(round);
    // Rounds begin about 2 seconds apart: one that took 300 ms leaves 1700, slept in 17 steps. A
    // round of 1950 ms or more leaves less than one step, and the next begins at once.
    const int left = 2000 - static_cast<int>(GetTickCount() - start);
    // Sleeps in steps, so teardown never waits a whole period.
    for (int waited = 0; waited + 100 <= left && InterlockedCompareExchange(&view->m_statusRunning, 0, 0);
         waited += 100) {
      Sleep(100);
    }
  }
  return 0;
}

void CWardappView::RefreshRates(StatusRound& round) {
  DWORD* lastTicks = round.lastTicks;
  for (int i = 0; i < CVideoWall::kPaneCount; ++i) {
    // Checked for each window, so a teardown does not have to wait for the rest of the round.
    if (!InterlockedCompareExchange(&m_statusRunning, 0, 0)) return;
    CVideoPane* pane = m_wall.GetPane(i);
    if (!pane) continue;
    if (!pane->m_playing) {
      // Repainted when what it shows changed since the last round (or it played then): 64
      // idle windows repainted every round cost the machine for a picture that stays the same.
      CVideoPane::IdleLook look = pane->GetIdleLook();
      if (round.idleSeen[i] && look == round.idleLook[i]) continue;
      // Taken before the look is moved into the round, after which look must not be read.
      // InvalidateRect only marks the area; the painting happens on the window's own thread.
      const RECT display = look.display;
      round.idleLook[i] = std::move(look);
      round.idleSeen[i] = true;
      if (display.right > display.left) ::InvalidateRect(GetSafeHwnd(), &display, FALSE);
      continue;
    }
    // Forgets the idle look, so the window is repainted once after it stops playing, even if it
    // looks as it did before.
    round.idleSeen[i] = false;
    _stDEVINFO device;
    if (!pane->CopyDevice(device) || !device.loginHandle) continue;
    const LoginHandle handle = device.loginHandle;
    int state = 0;
    CTRXM_SDKSet::GetState(handle, 3, &state);
    int a = 0, b = 0;
    if (!CTRXM_SDKSet::GetState(handle, 0, &state) || state > 3) a = b = 0;
    CTRXM_SDKSet::GetPlayRate(handle, &a, &b);
    const DWORD now = GetTickCount();
    CString text;
    const char letter = pane->m_seriesLetter;
    if (letter == 'H') {
      text.Format(m_rateFormatH, a, b);
    } else if (ModuleGivesPicturesPerSecond(letter)) {
      text.Format(m_rateFormat, static_cast<double>(a));
    } else if (letter != 'M') {
      // Other modules count the pictures since the last call: a count per this window's turn.
      const double seconds = lastTicks[i] ? (now - lastTicks[i]) / 1000.0 : 0.0;
      // Two ticks 2000 ms apart with 50 pictures give 50 / 2.0 = 25. The first turn, or two turns
      // within the same tick, gives 0 instead of a division by zero.
      text.Format(m_rateFormat, seconds > 0 ? a / seconds : 0.0);
    }
    lastTicks[i] = now;
    pane->SetStatusText(text);
  }
}

void CWardappView::WaitWhileBusy() {
  // A running alarm-log flush or supervisor pass ends first (it uses the view); bounded.
  const DWORD start = GetTickCount();
  // Sleeps at least once, 50 ms at a time, and gives up after 10 seconds. Sent messages are
  // answered meanwhile, or a thread sending to this one would hang along with it.
  do {
    wvthread::SleepServingSentMessages(50);
  } while ((m_alarmLog.IsFlushing() || InterlockedCompareExchange(&m_supervisorRunning, 0, 0)) &&
           GetTickCount() - start < 10000);
}

namespace {

// What is left of a teardown's time; every thread still gets a moment to be seen ending.
DWORD LeftUntil(ULONGLONG deadline) {
  constexpr DWORD kLeast = 100;
  const ULONGLONG now = GetTickCount64();
  // With 2000 ms left the wait gets 2000; with 60 left, or the deadline passed, it gets 100.
  // Comparing before subtracting keeps the unsigned difference from wrapping to a huge wait.
  return now + kLeast < deadline ? static_cast<DWORD>(deadline - now) : kLeast;
}

}  // namespace

void CWardappView::OnDestroy() {
  WithdrawViewDeviceWall(this);
  if (m_alarmLog.IsFlushing() || InterlockedCompareExchange(&m_supervisorRunning, 0, 0)) WaitWhileBusy();
  InterlockedExchange(&m_statusRunning, 0);
  SetPtzWallHooks(PtzWallHooks());
  m_wall.StopAll();
  KillTimer(TIMER_RECORD_CHECK);
  KillTimer(TIMER_ALARM_LOG);
  // Every thread is told to stop first, then all are waited for within one time.
  SetEvent(m_cruiseStopEvent);
  m_supervisorWorker.RequestStop();
  m_oldestDayDeleter.RequestStop();
  const ULONGLONG deadline = GetTickCount64() + kTeardownMs;
  StopCruiseThread(LeftUntil(deadline));
  m_statusThread.Stop(LeftUntil(deadline), wvthread::WaitKind::kServingSentMessages);
  m_supervisorWorker.Stop(LeftUntil(deadline));
  m_oldestDayDeleter.Stop(LeftUntil(deadline));
  JoinHelperThreads(LeftUntil(deadline));
  m_wall.StopWorkers(LeftUntil(deadline));
  // Follows the joins, since a helper may post its result up to its very end, and precedes the end
  // of the window, whose queue holds the messages.
  DropHelperResults();
  CView::OnDestroy();
}

void CWardappView::PostNcDestroy() {
  // A thread of the client that did not end (this view's, or the device list's start thread
  // that opens a window of this wall) may still use the view, its wall and its panes.
  if (wvthread::LateThreadCount() > 0) return;
  // The base class deletes the view here, so nothing may use a member after this call.
  CView::PostNcDestroy();
}

// These messages own heap data, and their handlers will not run any more. Giving the same message
// as lower and upper bound takes out that one kind and leaves the rest of the queue alone.
void CWardappView::DropHelperResults() {
  MSG msg;
  while (PeekMessageA(&msg, GetSafeHwnd(), UM_DROP_STARTED, UM_DROP_STARTED, PM_REMOVE)) {
    delete reinterpret_cast<DropStart*>(msg.lParam);
  }
  while (PeekMessageA(&msg, GetSafeHwnd(), UM_ALARM_SNAPSHOTS, UM_ALARM_SNAPSHOTS, PM_REMOVE)) {
    FreeAlarmSnapshots(msg.lParam);
  }
}

void CWardappView::ApplyStretchSetting() {
  // The setting replaces what was chosen for single panes in the menu. Only playing panes are laid
  // out again at once; the others just keep the new value.
  const int stretch = (g_settings.CtrlBit & CTRL_STRETCH_VIDEO) ? 1 : 0;
  for (int i = 0; i < CVideoWall::kPaneCount; ++i) {
    CVideoPane* pane = m_wall.GetPane(i);
    pane->m_stretch = stretch;
    if (pane->m_playing) pane->LayoutRegions();
  }
  Invalidate(FALSE);
}

void CWardappView::OpenSnapshotDialog(CWardappView* view, CVideoPane* pane, const CString& alias,
                                      const CString& file) {
  CSnapshotDialog dialog;
  // The fields are filled before DoModal, because OnInitDialog runs inside it. The call returns
  // when the dialog closes, which is why the dialog can live on the stack.
  dialog.m_alias = alias;
  dialog.m_view = view;
  dialog.m_pane = pane;
  dialog.m_currentFile = file;
  dialog.DoModal();
}

void CWardappView::SetWindowCount(int n) { m_wall.SetLayout(static_cast<unsigned>(n)); }
