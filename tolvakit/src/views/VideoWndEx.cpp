/*
 * Runs one camera's session behind a child window. Open starts the camera's thread with this
 * object as sink; replies go to board_, whose events come back through OnBoardEvent as posted
 * messages and are handled in OnViewEvent on the window's thread. Commands take the other way,
 * through Call on the RTSP window. A one-second timer drives the length limits of recordings and
 * puts out expired indicators, and UpdatePanel derives the buttons' state from the members. Close
 * has to run before the window and the members go, so both OnDestroy and the destructor call it.
 */
#include "VideoWndEx.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <cstdio>

#include "FileHelpers.h"
#include "ICamera.h"
#include "LogSecrets.h"
#include "PtzBands.h"
#include "RecordNames.h"
#include "VideoWndFrame.h"
#include "WndMsgNames.h"

namespace tolvakit {

namespace {

constexpr UINT_PTR kSecondTimer = 1;
constexpr DWORD kSnapshotShownMs = 1000;
constexpr DWORD kMotionShownMs = 10000;

bool PathExists(const std::string& path) {
  return GetFileAttributesW(AfxWide(path.c_str()).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  return local;
}

std::string WindowsFolder() {
  wchar_t folder[MAX_PATH] = L"";
  GetWindowsDirectoryW(folder, MAX_PATH);
  return static_cast<const char*>(AfxUtf8(folder));
}

}  // namespace

IMPLEMENT_DYNAMIC(CVideoWndEx, CWnd)

BEGIN_MESSAGE_MAP(CVideoWndEx, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_CAPTURECHANGED()
  ON_MESSAGE(CVideoWndEx::kMsgViewEvent, &CVideoWndEx::OnViewEvent)
  ON_MESSAGE(kMsgMainNotice, &CVideoWndEx::OnViewEvent)
  ON_MESSAGE(kMsgResponse, &CVideoWndEx::OnRtspReply)
  ON_COMMAND(kCmdRecord, &CVideoWndEx::OnRecordCommand)
  ON_COMMAND(kCmdSnapshot, &CVideoWndEx::OnSnapshotCommand)
  ON_COMMAND(kCmdSound, &CVideoWndEx::OnSoundCommand)
  ON_COMMAND(kCmdTalk, &CVideoWndEx::OnTalkCommand)
  ON_CONTROL(5, CVideoWndPanel::kControlId, &CVideoWndEx::OnPanelDoubleClick)
END_MESSAGE_MAP()

CVideoWndEx::CVideoWndEx() = default;

CVideoWndEx::~CVideoWndEx() {
  // Closing comes first, while board_ and thread_ still exist; the OnDestroy that DestroyWindow
  // sets off calls Close again, which returns at once because opened_ is already false.
  Close();
  if (m_hWnd) DestroyWindow();
}

BOOL CVideoWndEx::Create(CVideoWndFrame* frame, int index, const RECT& rect) {
  frame_ = frame;
  index_ = index;
  return CWnd::Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect, frame, 1000 + index);
}

int CVideoWndEx::OnCreate(LPCREATESTRUCTA cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  if (!panel_.Create(this, CRect(0, client.bottom - CVideoWndPanel::kHeight, client.right, client.bottom)))
    return -1;
  panel_.ShowWindow(panelShown_ ? SW_SHOW : SW_HIDE);
  // The only place that gives an RTSP window something to talk with: the wall's capture.
  thread_.Window().SetMainWnd(m_hWnd);
  if (frame_) thread_.Window().SetAudioInput(&frame_->AudioIn());
  UpdateMargins();
  UpdateCaption();
  SetTimer(kSecondTimer, 1000);
  return 0;
}

void CVideoWndEx::OnDestroy() {
  Close();
  KillTimer(kSecondTimer);
  CWnd::OnDestroy();
}

void CVideoWndEx::SetIndex(int index) {
  index_ = index;
  UpdateCaption();
}

void CVideoWndEx::AddLog(int level, const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  // The view's log is shown on screen: no password in it, whatever a reply echoed.
  MaskLogSecrets(text, std::strlen(text), sizeof text, true);
  // At 1000 lines the oldest goes before the new one is added, which shifts the rest: references
  // into LogLines() do not survive an AddLog.
  if (log_.size() >= kMostLogLines) log_.erase(log_.begin());
  log_.push_back(ViewLogLine{level, std::time(nullptr), text});
  if (frame_) frame_->OnViewLogLine(this, log_.back());
}

int CVideoWndEx::Open(const ViewCamera& camera) {
  // A thread still running is refused rather than closed, so a caller that changes cameras calls
  // Close first. The Close below clears up a session whose thread has ended by itself, and must
  // see the old camera_ to take the old password out of the mask.
  if (thread_.Running()) return -1;
  Close();
  camera_ = camera;
  // Registered before the thread starts, since from then on that thread may log the password.
  if (!camera_.password.empty()) AddLogSecret(camera_.password.c_str());
  board_.Reset();
  board_.SetSink(this);
  RtspConnectParams params;
  params.host = camera_.host;
  params.port = camera_.port;
  params.user = camera_.user;
  params.password = camera_.password;
  thread_.Window().SetCameraSink(this);
  thread_.SetStatusSink(this);
  thread_.SetParams(params);
  if (thread_.Start() != 0) {
    AddLog(3, "Fail to start the camera's thread");
    if (!camera_.password.empty()) RemoveLogSecret(camera_.password.c_str());
    return -1;
  }
  opened_ = true;
  AddLog(1, "open %s:%d", camera_.host.c_str(), camera_.port);
  UpdateCaption();
  return 0;
}

void CVideoWndEx::Close() {
  if (!opened_) return;
  // The order matters: the recording is stopped before the session beneath it is disconnected, and
  // the wait for the thread comes last.
  if (recording_) StopRecord(true);
  talking_ = false;
  ptzDirection_ = nullptr;
  thread_.Window().Call(kCallDisconnect, 1, CRtspClientThread::kStopWaitMs);
  const bool ended = thread_.QuitAndWait();
  opened_ = false;
  // Once the thread that could log with the password has ended, the password leaves the mask.
  if (ended && !camera_.password.empty()) RemoveLogSecret(camera_.password.c_str());
  board_.Reset();
  if (m_hWnd) {
    AddLog(1, "close");
    UpdatePanel();
    Invalidate();
  }
}

// --- Camera's thread: only posts --------------------------------------------------------------
int CVideoWndEx::WriteRtspData(const void*, int) { return -1; }
int CVideoWndEx::OnProtocolError() { return -1; }
int CVideoWndEx::OnRtspResponse(const char* request, const char* reply) { return board_.Response(request, reply); }
int CVideoWndEx::OnRtspMessage(const char* text) { return board_.Message(text); }
int CVideoWndEx::OnVideoFrame(int, int, int, const unsigned char*, int, unsigned) { return 0; }
int CVideoWndEx::OnAudioFrame(int, const unsigned char*, int, unsigned) { return 0; }

int CVideoWndEx::OnBoardEvent(int code) {
  // PostMessage returns without waiting for the window's thread. A send could lock up with Close,
  // which keeps that thread waiting for the camera's thread to end.
  if (HWND window = m_hWnd) ::PostMessageW(window, kMsgViewEvent, static_cast<WPARAM>(code), 0);
  return 0;
}

LRESULT CVideoWndEx::OnRtspReply(WPARAM, LPARAM) { return 0; }  // the board hears them through the sink

// --- User interface thread --------------------------------------------------------------------
LRESULT CVideoWndEx::OnViewEvent(WPARAM wParam, LPARAM) {
  const int code = static_cast<int>(wParam);
  AddLog(code == eWndMsg_ConnectFail || code == eWndMsg_DisConnected ? 2 : 0, "%s", WndMsgName(code));
  switch (code) {
    case eWndMsg_StartWorking:
    case eWndMsg_Connected:
      UpdateCaption();
      break;
    case eWndMsg_MotionDetect:
      motionTick_ = GetTickCount();
      motionSeen_ = true;
      break;
    // Messages are queued, so the state is asked of the RTSP window now; a stop made through
    // StopRecord has already cleared recording_ and logs nothing more here.
    case eWndMsg_RecordStatusChange:
      // The RTSP window may have ended a recording on its own (a write failed).
      if (recording_ && !thread_.Window().Recording()) {
        recording_ = false;
        AddLog(3, "recording ended by the camera's window");
      }
      break;
    case eWndMsg_VideoSizeChange:
      Invalidate();
      break;
    default:
      break;
  }
  UpdatePanel();
  if (frame_) frame_->OnViewNotify(this, code);
  return 0;
}

int CVideoWndEx::SendText(const char* text) {
  return static_cast<int>(thread_.Window().Call(kCallSendCommand, reinterpret_cast<LPARAM>(text)));
}

int CVideoWndEx::StartRecord(int kind) {
  if (!opened_ || recording_ || !frame_) return -1;
  // The container follows the stream: H.264 goes to .mp4, other encodings to .avi.
  const bool h264 = board_.Video().encoding == kVideoH264;
  recordPath_ = RecordFilePath(frame_->RecordFolder(), index_, camera_.host, camera_.port, LocalNow(),
                               frame_->DateOrder(), kind, h264, PathExists);
  // The request sits on the stack and points into recordPath_, so both must stay unchanged until
  // Call returns.
  RecordRequest request{0, recordPath_.c_str()};
  // An empty path means that UniqueName ran out of names. The folder has to exist before the RTSP
  // window is told to record there, and on failure the path is logged before it is cleared.
  if (recordPath_.empty() || !CreateFolderOf(recordPath_.c_str()) ||
      thread_.Window().Call(kCallStartRecord, reinterpret_cast<LPARAM>(&request)) != 0) {
    panel_.SetStatusText("Fail to start record");
    AddLog(3, "Fail to start record [%s]", recordPath_.c_str());
    recordPath_.clear();
    return -1;
  }
  recording_ = true;
  recordStart_ = GetTickCount();
  recordType_ = kind;
  restart_ = kind == kRecordManual;
  panel_.SetStatusText("Start record");
  AddLog(1, "start record [%s]", recordPath_.c_str());
  UpdatePanel();
  return 0;
}

int CVideoWndEx::StopRecord(bool byUser) {
  if (!recording_) return -1;
  // A stop by the user also cancels the continuation in a new file; the cut in CheckRecording
  // passes false and keeps it.
  if (byUser) restart_ = false;
  thread_.Window().Call(kCallStopRecord, 0);
  recording_ = false;
  AddLog(1, "stop record [%s]", recordPath_.c_str());
  UpdatePanel();
  return 0;
}

void CVideoWndEx::CheckRecording() {
  if (!recording_) return;
  // Unsigned subtraction stays right when the tick count wraps after some 49.7 days: from
  // 0xFFFFFF00 to 0x00000100 gives 0x200, 512 ms.
  const DWORD elapsed = GetTickCount() - recordStart_;
  // An alarm recording ends after the wall's alarm time, 10 seconds being 10000 ticks, and is not
  // begun again here.
  if (recordType_ == kRecordAlarm && frame_ && elapsed >= static_cast<DWORD>(frame_->AlarmSeconds()) * 1000) {
    StopRecord(false);
    return;
  }
  // With the default of 1800000 ms a file is cut at the first timer tick after half an hour. A
  // manual recording goes on under a new name; an alarm or schedule recording just ends.
  if (elapsed < m_dwTickMaxPerFile) return;
  AddLog(1, "switch record file,m_dwTickMaxPerFile=%d", static_cast<int>(m_dwTickMaxPerFile));
  const int kind = recordType_;
  const bool restart = restart_;
  StopRecord(false);
  if (restart && kind == kRecordManual) {
    AddLog(1, "auto restart recording");
    StartRecord(kRecordManual);
  }
}

int CVideoWndEx::Snapshot() {
  if (!opened_ || !frame_) return -1;
  const std::string folder = FolderOnDrive(frame_->SnapshotFolder(), WindowsFolder());
  if (!CreateFolder(folder.c_str())) {
    char text[600];
    std::snprintf(text, sizeof text, "Fail to Create Folder:[%s]", folder.c_str());
    panel_.SetStatusText(text);
    AddLog(3, "%s", text);
    return -1;
  }
  snapshotPath_ = SnapshotFilePath(folder, LocalNow(), frame_->DateOrder(), PathExists);
  const bool ok = !snapshotPath_.empty() &&
                  thread_.Window().Call(kCallSnapshot, reinterpret_cast<LPARAM>(snapshotPath_.c_str())) == 0;
  panel_.SetStatusText(ok ? "snap ok" : "snap fail");
  AddLog(ok ? 1 : 3, "%s [%s]", ok ? "snap ok" : "snap fail", snapshotPath_.c_str());
  if (!ok) return -1;
  // The button stays lit until the first UpdatePanel at least 1000 ms from here, often a timer
  // tick.
  snapshotTick_ = GetTickCount();
  snapshotShown_ = true;
  UpdatePanel();
  return 0;
}

int CVideoWndEx::ToggleSound() {
  const int mute = thread_.Window().Mute() ? 0 : 1;
  thread_.Window().Call(kCallSetMute, mute);
  AddLog(1, mute ? "sound off" : "sound on");
  UpdatePanel();
  return 0;
}

int CVideoWndEx::ToggleTalk() {
  if (!opened_) return -1;
  const bool start = !talking_;
  // talking_ changes after the command has been sent with success, so a failed send leaves the
  // button and the next toggle's direction as they were.
  if (SendText(start ? "cmd=startspeak\r\n" : "cmd=stopspeak\r\n") != 0) {
    AddLog(3, "Fail to %s talking", start ? "start" : "stop");
    return -1;
  }
  talking_ = start;
  AddLog(1, start ? "start talking" : "stop talking");
  UpdatePanel();
  return 0;
}

void CVideoWndEx::OnRecordCommand() {
  if (recording_)
    StopRecord(true);
  else
    StartRecord(kRecordManual);
}
void CVideoWndEx::OnSnapshotCommand() { Snapshot(); }
void CVideoWndEx::OnSoundCommand() { ToggleSound(); }
void CVideoWndEx::OnTalkCommand() { ToggleTalk(); }
void CVideoWndEx::OnPanelDoubleClick() {
  if (frame_) frame_->ToggleSingleView(frame_->PositionOf(this));
}

void CVideoWndEx::UpdatePanel() {
  const DWORD now = GetTickCount();
  // Both flags are set elsewhere and run out here, after one second for a snapshot and ten for
  // motion; a new motion event renews its ten seconds.
  if (snapshotShown_ && now - snapshotTick_ >= kSnapshotShownMs) snapshotShown_ = false;
  if (motionSeen_ && now - motionTick_ >= kMotionShownMs) motionSeen_ = false;
  panel_.SetActive(kCmdRecord, recording_);
  panel_.SetActive(kCmdSnapshot, snapshotShown_);
  panel_.SetActive(kCmdSound, opened_ && thread_.Window().Mute() == 0);
  panel_.SetActive(kCmdTalk, talking_);
  panel_.SetActive(kCmdMotion, motionSeen_);
}

void CVideoWndEx::UpdateCaption() {
  // The name the camera reports wins over the configured one. For index_ 2, name Gate, host cam
  // and port 554 the text is "Gate(cam:554) [3]"; an empty name or host drops out.
  std::string name = board_.DeviceName();
  if (name.empty()) name = camera_.name;
  char text[512];
  const int number = index_ + 1;
  if (!name.empty() && !camera_.host.empty())
    std::snprintf(text, sizeof text, "%s(%s:%d) [%d]", name.c_str(), camera_.host.c_str(), camera_.port, number);
  else if (!name.empty())
    std::snprintf(text, sizeof text, "%s [%d]", name.c_str(), number);
  else if (!camera_.host.empty())
    std::snprintf(text, sizeof text, "%s:%d [%d]", camera_.host.c_str(), camera_.port, number);
  else
    std::snprintf(text, sizeof text, "[%d]", number);
  panel_.SetCaption(text);
}

void CVideoWndEx::OnTimer(UINT_PTR id) {
  if (id != kSecondTimer) return CWnd::OnTimer(id);
  CheckRecording();
  UpdatePanel();
}

// --- Layout and painting ----------------------------------------------------------------------
void CVideoWndEx::ShowPanel(bool show) {
  panelShown_ = show;
  // Before the window exists the wish is just stored; OnCreate applies it.
  if (!m_hWnd) return;
  panel_.ShowWindow(show ? SW_SHOW : SW_HIDE);
  UpdateMargins();
  Invalidate();
}

void CVideoWndEx::SetSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  if (m_hWnd) Invalidate(FALSE);
}

void CVideoWndEx::UpdateMargins() {
  // These margins must agree with PictureRect, which drags and edge bands are measured against: 2
  // pixels all round, plus the strip's height at the bottom while it is shown.
  int margins[4] = {kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth + (panelShown_ ? CVideoWndPanel::kHeight : 0)};
  thread_.Window().Call(kCallSetMargins, reinterpret_cast<LPARAM>(margins));
}

CRect CVideoWndEx::PictureRect() const {
  CRect area;
  GetClientRect(&area);
  area.DeflateRect(kFrameWidth, kFrameWidth);
  if (panelShown_) area.bottom -= CVideoWndPanel::kHeight;
  return area;  // the view draws its pictures stretched over the area
}

void CVideoWndEx::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (panel_.GetSafeHwnd()) panel_.MoveWindow(0, cy - CVideoWndPanel::kHeight, cx, CVideoWndPanel::kHeight);
  Invalidate();
}

BOOL CVideoWndEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CVideoWndEx::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (panelShown_) client.bottom -= CVideoWndPanel::kHeight;
  const CRect picture = PictureRect();
  // A result other than 0 means that no picture was drawn; the area is then blacked out, since
  // OnEraseBkgnd leaves the old pixels standing.
  const bool drawn = opened_ && thread_.Window().Call(kCallRedraw, 0) == 0;
  if (!drawn) dc.FillSolidRect(&picture, RGB(0, 0, 0));
  // The frame around the picture: the wall's colour for the selected view, else black.
  const COLORREF frame = selected_ ? kSelectedFrame : RGB(0, 0, 0);
  dc.FillSolidRect(client.left, client.top, client.Width(), kFrameWidth, frame);
  dc.FillSolidRect(client.left, client.bottom - kFrameWidth, client.Width(), kFrameWidth, frame);
  dc.FillSolidRect(client.left, client.top, kFrameWidth, client.Height(), frame);
  dc.FillSolidRect(client.right - kFrameWidth, client.top, kFrameWidth, client.Height(), frame);
  if (dragging_ && m_bSetMotionDetect) {
    const CRect dragged(std::min(dragStart_.x, dragEnd_.x), std::min(dragStart_.y, dragEnd_.y),
                        std::max(dragStart_.x, dragEnd_.x), std::max(dragStart_.y, dragEnd_.y));
    dc.DrawFocusRect(&dragged);
  }
}

// --- Mouse: selection, PTZ, motion areas, swapping --------------------------------------------
bool CVideoWndEx::PtzAllowed() { return opened_ && board_.HasRight("ptz") == 1; }

void CVideoWndEx::OnLButtonDown(UINT, CPoint point) {
  if (frame_) frame_->Select(frame_->PositionOf(this));
  // Capture brings the button's release here even when the mouse has left the window; without it a
  // turn could miss its stop.
  SetCapture();
  dragStart_ = dragEnd_ = point;
  // The press has one meaning, picked in this order: marking an area, turning the camera, swapping
  // views. Without the right to turn, a press on an edge band becomes a swap.
  if (m_bSetMotionDetect) {
    dragging_ = true;
    return;
  }
  const PtzBand band = PtzBandAt(PictureRect(), point);
  if (band.direction && PtzAllowed()) {
    char text[64];
    std::snprintf(text, sizeof text, "cmd=ptz\r\ndir=%s\r\n", band.direction);
    // Set after a successful send alone, so that the release sends a stop just for a turn that
    // began. The pointer is to a string literal and outlives band.
    if (SendText(text) == 0) ptzDirection_ = band.direction;
    return;
  }
  swapping_ = true;
}

void CVideoWndEx::OnLButtonUp(UINT, CPoint point) {
  // Take the press's state before the capture goes: losing it ends a turn and a swap.
  const char* turning = ptzDirection_;
  const bool marking = dragging_;
  const bool swapping = swapping_;
  ptzDirection_ = nullptr;
  dragging_ = swapping_ = false;
  // ReleaseCapture calls OnCaptureChanged before it returns; with ptzDirection_ already null, that
  // handler does not send a second stop.
  if (GetCapture() == this) ReleaseCapture();
  if (turning) {
    SendText("cmd=ptz\r\ndir=stop\r\n");
  } else if (marking) {
    dragEnd_ = point;
    const auto size = board_.VideoSize();
    mask_.Mark(CRect(dragStart_.x, dragStart_.y, dragEnd_.x, dragEnd_.y), PictureRect(), size.first, size.second);
    AddLog(1, "motion area marked, %d cells", mask_.MarkedCells());
    Invalidate(FALSE);
  } else if (swapping && frame_) {
    // The drop may lie over another view, so the frame gets screen coordinates; client ones are
    // relative to this window.
    CPoint screen = point;
    ClientToScreen(&screen);
    frame_->DropView(this, screen);
  }
}

void CVideoWndEx::OnCaptureChanged(CWnd* window) {
  // Lost the mouse while turning: the camera must not keep turning.
  if (ptzDirection_) {
    ptzDirection_ = nullptr;
    SendText("cmd=ptz\r\ndir=stop\r\n");
  }
  swapping_ = false;
  CWnd::OnCaptureChanged(window);
}

void CVideoWndEx::OnLButtonDblClk(UINT, CPoint) {
  if (frame_) frame_->ToggleSingleView(frame_->PositionOf(this));
}

void CVideoWndEx::OnRButtonDown(UINT flags, CPoint point) {
  // A right click during a drag drops the rectangle: with dragging_ false, the later release of
  // the left button marks nothing.
  if (dragging_) {
    dragging_ = false;
    if (GetCapture() == this) ReleaseCapture();
    Invalidate(FALSE);
    return;
  }
  CWnd::OnRButtonDown(flags, point);
}

void CVideoWndEx::OnMouseMove(UINT flags, CPoint point) {
  if (dragging_) {
    dragEnd_ = point;
    Invalidate(FALSE);
  }
  CWnd::OnMouseMove(flags, point);
}

BOOL CVideoWndEx::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // While areas are edited, or without the right to turn, the bands do not turn the camera in
  // OnLButtonDown, so their cursors are not shown either.
  if (window == this && hitTest == HTCLIENT && !m_bSetMotionDetect && PtzAllowed()) {
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    const PtzBand band = PtzBandAt(PictureRect(), point);
    if (band.cursor) {
      const HINSTANCE module = AfxFindResourceHandle(band.cursor, RT_GROUP_CURSOR);
      if (HCURSOR cursor = ::LoadCursorW(module, MAKEINTRESOURCEW(band.cursor))) {
        ::SetCursor(cursor);
        // TRUE ends the handling; passing on to the base class could put the ordinary cursor back.
        return TRUE;
      }
    }
  }
  return CWnd::OnSetCursor(window, hitTest, message);
}

void CVideoWndEx::SetMotionEditing(bool on) {
  m_bSetMotionDetect = on;
  // A half-made drag is given up; cells already marked stay in mask_.
  dragging_ = false;
}

}  // namespace tolvakit
