/*
 * Runs one video window from login to painting. StartVideo takes a channel, logs in, sets the
 * callbacks and starts the picture on the surface, but leaves m_playing to SetPlaying; StopVideo
 * undoes the start only while m_playing is set. Device data is read through CopyDevice, and the
 * login handle is written back to the list's record. Geometry goes through LayoutRegions, whose
 * boxes serve drawing, hit testing and surface placement alike. Separate mutexes guard the device
 * access, recording flag, motion areas and texts.
 */
#include "wall/windows/CVideoPane.h"

#include <mmsystem.h>

#include <cstdio>
#include <cstring>

#include "Ferrylink.h"
#include "app/AppGlobals.h"
#include "app/AppHelpers.h"
#include "app/ClientMessages.h"
#include "panelkit/records/CPlayStateSet.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "panelkit/records/StDevInfo.h"
#include "panes/PaneLinks.h"
#include "res/wall_ids.h"
#include "settings/IniSettings.h"
#include "wall/windows/WallText.h"
#include "wall/view/CWardappView.h"

namespace {

constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// The multimedia timer resolution is raised while any window exists.
LONG g_paneObjects = 0;
UINT g_timerPeriod = 0;

// Only the first pane sets the period, held to at least 1 ms and to the device's range. On failure
// g_timerPeriod stays 0, which tells RestoreTimerResolution that there is nothing to end.
void RaiseTimerResolution() {
  if (InterlockedIncrement(&g_paneObjects) != 1) return;
  TIMECAPS caps;
  if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) return;
  UINT period = caps.wPeriodMin > 1 ? caps.wPeriodMin : 1;
  if (period > caps.wPeriodMax) period = caps.wPeriodMax;
  if (timeBeginPeriod(period) == TIMERR_NOERROR) g_timerPeriod = period;
}

void RestoreTimerResolution() {
  if (InterlockedDecrement(&g_paneObjects) != 0) return;
  // timeEndPeriod must get the same value as the matching timeBeginPeriod, hence the stored
  // period.
  if (g_timerPeriod) timeEndPeriod(g_timerPeriod);
  g_timerPeriod = 0;
}

RECT ZeroRect() { return RECT{0, 0, 0, 0}; }

bool IsEmptyBox(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// Frees the previous handle first, since each layout makes new regions; a null handle is accepted,
// as after FreeDrawingObjects.
void ReplaceRegion(HRGN& region, const RECT& rect) {
  if (region) DeleteObject(region);
  region = CreateRectRgnIndirect(&rect);
}

CString FontFace() {
  char face[64] = {};
  if (LoadStringA(GetModuleHandleA(nullptr), IDS_PANE_FONT_FACE, face, sizeof face) > 0) return face;
  return "MS Shell Dlg";
}

}  // namespace

CVideoPane::CVideoPane(CWardappView* view) : m_view(view) {
  RaiseTimerResolution();
  m_captionRegion = CreateRectRgn(0, 0, 0, 0);
  m_videoRegion = CreateRectRgn(0, 0, 0, 0);
  m_barRegion = CreateRectRgn(0, 0, 0, 0);
  m_backgroundRegion = CreateRectRgn(0, 0, 0, 0);
}

CVideoPane::~CVideoPane() {
  Close();
  RestoreTimerResolution();
}

void CVideoPane::CreateDrawingObjects() {
  // The black brush stands for the whole set, so a repeated Init makes no second set.
  // FreeDrawingObjects nulls it, which lets a later Init create everything again.
  if (m_blackBrush) return;
  m_blackBrush = CreateSolidBrush(RGB(0, 0, 0));
  m_yellowBrush = CreateSolidBrush(kYellow);
  const CString face = FontFace();
  // A negative height asks for character height rather than cell height.
  m_barFont = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
  m_captionFont = CreateFontA(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  m_barIcons = ImageList_LoadImageA(instance, MAKEINTRESOURCEA(IDB_PANE_BUTTONS), 16, 0, RGB(255, 255, 255),
                                    IMAGE_BITMAP, LR_CREATEDIBSECTION);
  m_alarmIcons = ImageList_LoadImageA(instance, MAKEINTRESOURCEA(IDB_PANE_ALARM), 16, 0, RGB(255, 255, 255),
                                      IMAGE_BITMAP, LR_CREATEDIBSECTION);
}

void CVideoPane::FreeDrawingObjects() {
  for (HBRUSH* brush : {&m_blackBrush, &m_yellowBrush}) {
    if (*brush) DeleteObject(*brush);
    *brush = nullptr;
  }
  for (HFONT* font : {&m_barFont, &m_captionFont}) {
    if (*font) DeleteObject(*font);
    *font = nullptr;
  }
  for (HIMAGELIST* list : {&m_barIcons, &m_alarmIcons}) {
    if (*list) ImageList_Destroy(*list);
    *list = nullptr;
  }
  for (HRGN* region : {&m_captionRegion, &m_videoRegion, &m_barRegion, &m_backgroundRegion}) {
    if (*region) DeleteObject(*region);
    *region = nullptr;
  }
}

// Overwrites the channel number without giving it back to the allocator, so a pane holding a
// channel must release it before this runs.
void CVideoPane::Init() {
  m_channel = -1;
  m_index = -1;
  m_selected = 0;
  m_listening = m_talking = 0;
  {
    std::lock_guard<std::mutex> hold(m_recordLock);
    m_recording = 0;
  }
  m_recordKind = kNoRecord;
  m_playing = 0;
  m_alarmFlag = 0;
  m_rightsGranted = 0;
  m_seriesLetter = 0;
  m_fpsFormat = g_language.GetFormat("#0247");
  m_idlePrefix.Empty();
  m_caption.Empty();
  CreateDrawingObjects();
  m_state = kStarting;
}

void CVideoPane::CreateSurface() {
  if (!m_surface.Handle()) m_surface.Create(ViewWindow(), m_index, &m_playing);
}

void CVideoPane::Close() {
  // The video stops before the surface goes, because RealPlay was given that surface's window to
  // draw in.
  StopVideo();
  FreeRelayClient();
  m_surface.Destroy();
  FreeDrawingObjects();
}

HWND CVideoPane::ViewWindow() const { return m_view ? m_view->GetSafeHwnd() : nullptr; }

bool CVideoPane::IsViewWindow() const { return ViewWindow() && IsWindow(ViewWindow()); }

void CVideoPane::Invalidate(const RECT& rect, bool erase) {
  // The window check matters beyond tidiness: InvalidateRect with a null window repaints every
  // window on the desktop.
  if (IsViewWindow() && !IsEmptyBox(rect)) InvalidateRect(ViewWindow(), &rect, erase);
}

// --- Opening and closing a device ---------------------------------------------------------

short CVideoPane::StartVideo(_stDEVINFO* bound) {
  if (!bound) return -1;
  m_startConfirmed = 0;
  // Every way out of this method, success included, has to decrement this count exactly once.
  InterlockedIncrement(&g_startingCount);
  m_seriesLetter = 0;
  m_state = kStarting;
  InvalidateBottomBar();
  PumpMessages();

  // The start reads the device from a copy taken under the records' lock, never through the
  // caller's pointer: the list may rewrite the record (its dialogs) or delete it meanwhile. A
  // record no longer bound to this window was taken away before the start ran: nothing starts.
  _stDEVINFO copy;
  if (!CopyDevice(copy)) {
    InterlockedDecrement(&g_startingCount);
    return -1;
  }
  const _stDEVINFO* device = &copy;

  CPlayStateSet* channels = CPublicSet::m_pChnM;
  m_channel = channels ? channels->AutoAllocRealChnNo() : -1;
  if (m_channel < 0) {
    InterlockedDecrement(&g_startingCount);
    return -1;
  }

  // The value returned when the relay or the login fails; later steps replace it with their own
  // result.
  short result = -3;
  char modelOut[32] = {};
  char address[sizeof device->address];
  // A local copy, because a relayed start replaces the address below. The last byte is forced to
  // zero so that the text always ends.
  std::memcpy(address, device->address, sizeof address);
  address[sizeof address - 1] = '\0';
  unsigned short port = device->port;
  LoginHandle handle = 0;
  bool failed = false;

  if (g_canTranslate && device->seriesLetter == 'H') {
    FreeRelayClient();
    m_relayClient = CreateTranslateClient(address, device->account, device->password, device->port,
                                          g_serverIp, g_serverPort);
    const int localPort = m_relayClient ? GetListenPort(m_relayClient) : -1;
    if (localPort < 1) {
      failed = true;
    } else {
      std::strcpy(address, "127.0.0.1");
      port = static_cast<unsigned short>(localPort);
    }
  }
  if (!failed) {
    handle = CTRXM_SDKSet::Login(device->seriesLetter, address, device->account, device->password, port, modelOut);
    if (handle == 0) failed = true;
  }
  if (!failed) {
    {
      std::lock_guard<std::mutex> hold(m_textLock);
      // A buffer filled without a terminator measures 32, above the limit of 31, and leaves the
      // earlier model code in place.
      if (strnlen(modelOut, sizeof modelOut) <= kMaxModelText) m_model.SetCode(modelOut);
    }
    // Stored before the callbacks are set, so that code reading the record through CopyDevice can
    // already find the handle.
    SetDeviceLoginHandle(handle);
    m_startConfirmed = 1;
    // Without an event callback the fresh login is undone at once and the result is 0.
    if (!CPublicSet::m_EventCallBack) {
      CTRXM_SDKSet::Logout(handle);
      SetDeviceLoginHandle(0);
      result = 0;
      failed = true;
    }
  }
  if (!failed) {
    // The reconnect value varies with the channel: channel 0 gives 5, channel 9 gives 32, and
    // channel 10 starts again at 5.
    CTRXM_SDKSet::SetReconnect(handle, (m_channel % 10) * 3 + 5);
    // Both callbacks are registered with this pane's address, so the pane must outlive the login.
    CTRXM_SDKSet::SetEventCallBack(handle, m_channel, CPublicSet::m_EventCallBack, this);
    CTRXM_SDKSet::SetMessageCallBack(handle, m_channel, CPublicSet::m_MsgAlarmCallBack, this);
    const int played = CTRXM_SDKSet::RealPlay(handle, m_surface.Handle());
    if (played > 0) {
      m_seriesLetter = device->seriesLetter;
      InterlockedDecrement(&g_startingCount);
      return static_cast<short>(played);
    }
    if (played == 0) {
      CTRXM_SDKSet::Logout(handle);
      SetDeviceLoginHandle(0);
    }
    result = static_cast<short>(played);
  }
  // Failure: the view shows it; the channel and the relay tunnel go back.
  if (IsViewWindow()) ::PostMessageA(ViewWindow(), UM_PANE_CONNECTION, 19, PointerParam(this));
  FreeRelayClient();
  if (channels) channels->ReleaseRealChnNo(m_channel);
  m_channel = -1;
  m_recordKind = kNoRecord;
  InterlockedDecrement(&g_startingCount);
  return result;
}

CModelCode CVideoPane::GetModel() {
  std::lock_guard<std::mutex> hold(m_textLock);
  return m_model;
}

void CVideoPane::FreeRelayClient() {
  if (m_relayClient) FreeClientHandle(m_relayClient);
  m_relayClient = nullptr;
}

void CVideoPane::StopVideo() {
  CPlayStateSet* channels = CPublicSet::m_pChnM;
  if (channels && m_channel >= 0 && m_playing) {
    _stDEVINFO device;
    if (!CopyDevice(device) || !device.loginHandle) return;
    const LoginHandle handle = device.loginHandle;
    CTRXM_SDKSet::StopRecord(handle);
    // Handle, channel, playing flag and tunnel are cleared only when the module reports the stop
    // as done; on 0 they all stay as they were.
    if (CTRXM_SDKSet::StopRealPlay(handle)) {
      // The login goes with the video; a module that logged out itself answers 0 here.
      CTRXM_SDKSet::Logout(handle);
      SetDeviceLoginHandle(0);
      channels->ReleaseRealChnNo(m_channel);
      m_channel = -1;
      m_playing = 0;
      m_recordKind = kNoRecord;
      FreeRelayClient();
    }
  }
  m_alarmFlag = 0;
}

// Gives back the channel and the tunnel without calling the device module; the login handle and
// m_playing are left alone.
void CVideoPane::ReleaseChannel() {
  CPlayStateSet* channels = CPublicSet::m_pChnM;
  if (channels && m_channel >= 0) {
    channels->ReleaseRealChnNo(m_channel);
    m_channel = -1;
  }
  m_recordKind = kNoRecord;
  FreeRelayClient();
}

void CVideoPane::SetPlaying(int flag, int playing) {
  // A nonzero flag makes the call do nothing, as does a view window that is gone.
  if (!IsViewWindow() || flag) return;
  m_playing = playing;
  if (playing) {
    CString alias;
    GetDeviceAlias(alias);
    SetCaption(alias);
  } else {
    SendToDeviceListPane(UM_PANE_STOPPED, 0, PointerParam(this));
    m_state = kStarting;
    m_recordKind = kNoRecord;
    // Puts the idle caption back. It relies on m_playing already being 0, since SetIndex would
    // otherwise use the device's alias.
    SetIndex(m_index);
  }
  Invalidate(m_rect, false);
}

// Takes m_deviceLock, which is not recursive, so a caller must not hold it already. False also
// covers a device list that has no window yet.
bool CVideoPane::CopyDevice(_stDEVINFO& copy) {
  std::lock_guard<std::mutex> hold(m_deviceLock);
  IDeviceListPaneLink* pane = DeviceListPaneLink();
  if (!pane || !pane->GetPaneWindow()) return false;
  return pane->CopyDeviceByPane(this, &copy) != FALSE;
}

void CVideoPane::SetDeviceLoginHandle(std::uint32_t handle) {
  std::lock_guard<std::mutex> hold(m_deviceLock);
  IDeviceListPaneLink* pane = DeviceListPaneLink();
  if (pane && pane->GetPaneWindow()) pane->SetLoginHandleByPane(this, handle);
}

bool CVideoPane::HasDevice() {
  _stDEVINFO device;
  // The copied record must also name this pane as its window; a successful lookup alone is not
  // enough.
  return CopyDevice(device) && device.window == this;
}

void CVideoPane::GetDeviceAlias(CString& text) {
  _stDEVINFO device;
  if (CopyDevice(device)) text = device.alias;
}

// --- State, flags and texts ---------------------------------------------------------------

int CVideoPane::IsRecording() {
  std::lock_guard<std::mutex> hold(m_recordLock);
  return m_recording;
}

void CVideoPane::SetRecording(int value) {
  std::lock_guard<std::mutex> hold(m_recordLock);
  m_recording = value;
}

void CVideoPane::SetAlarming(int value) {
  m_alarmFlag = value;
  InvalidateBottomBar();
}

void CVideoPane::SetCaption(const char* text) {
  {
    std::lock_guard<std::mutex> hold(m_textLock);
    m_caption = text ? text : "";
  }
  // The repaint is requested after the text lock is released; Draw takes the same lock to copy the
  // caption.
  Invalidate(m_captionBox, false);
}

void CVideoPane::SetStatusText(const char* text) {
  {
    std::lock_guard<std::mutex> hold(m_textLock);
    const CString next = text ? text : "";
    // The status round sets every playing window's text every two seconds: a window whose text
    // stays the same is not repainted for it.
    if (next == m_statusText) return;
    m_statusText = next;
  }
  // A window whose state has a text of its own (starting, reconnecting...) shows that text in
  // place of the rate, so a new rate changes nothing there: 64 reconnecting windows were
  // repainted every round, each paint putting the state's text back for the next round to change.
  if (StateTextKey(m_state)) return;
  InvalidateBottomBar();
}

CString CVideoPane::GetStatusText() {
  std::lock_guard<std::mutex> hold(m_textLock);
  return m_statusText;
}

void CVideoPane::InvalidateBottomBar() { Invalidate(m_barBox, false); }

bool CVideoPane::IdleLook::operator==(const IdleLook& other) const {
  return state == other.state && selected == other.selected && alarm == other.alarm && zoom == other.zoom &&
         EqualRect(&display, &other.display) && status == other.status && caption == other.caption;
}

CVideoPane::IdleLook CVideoPane::GetIdleLook() {
  IdleLook look;
  look.state = m_state;
  look.selected = m_selected;
  look.alarm = m_alarmFlag;
  look.zoom = GetZoomState();
  GetDisplayRect(look.display);
  // Status and caption are copied under one lock, so the pair belongs to the same moment. The
  // fields above are read without it.
  std::lock_guard<std::mutex> hold(m_textLock);
  look.status = m_statusText;
  look.caption = m_caption;
  return look;
}

void CVideoPane::SetIndex(short index) {
  m_index = index;
  if (m_playing) {
    CString alias;
    // The alias is fetched before m_textLock is taken, so the device lock is never waited for
    // while the text lock is held here.
    GetDeviceAlias(alias);
    std::lock_guard<std::mutex> hold(m_textLock);
    m_caption = alias;
  } else {
    std::lock_guard<std::mutex> hold(m_textLock);
    // Idle windows are numbered from 1: index 4 gives the prefix followed by 5.
    m_caption.Format("%s%d", static_cast<const char*>(m_idlePrefix), index + 1);
  }
  // A negative index means the pane has no place on the wall, so its surface shrinks to nothing.
  if (index < 0) m_surface.MoveTo(ZeroRect());
}

void CVideoPane::SetStretch(int value) {
  m_stretch = value;
  LayoutRegions();
  // Going back to the fixed ratio can uncover strips beside the picture, so the whole cell is
  // repainted with erasing.
  if (!value) Invalidate(m_rect, true);
}

// --- Geometry -----------------------------------------------------------------------------

void CVideoPane::MoveTo(int left, int top, int right, int bottom) {
  m_rect = RECT{left, top, right, bottom};
  LayoutRegions();
}

void CVideoPane::SetRect(const RECT& rect) {
  m_rect = rect;
  LayoutRegions();
}

int CVideoPane::GetZoomState() const {
  if (!m_view) return 0;
  const short zoomed = m_view->Wall().GetZoomedIndex();
  if (zoomed < 0) return 0;
  return zoomed == m_index ? 1 : -1;
}

// A zoomed pane takes the whole primary screen, while m_rect keeps its grid cell for the return.
// The boxes follow a zoom change only at the next LayoutRegions.
RECT CVideoPane::CellRect() const {
  if (GetZoomState() == 1) return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return m_rect;
}

void CVideoPane::GetDisplayRect(RECT& rect) {
  const int zoom = GetZoomState();
  if (zoom == 1) {
    rect = CellRect();
  } else if (zoom == -1) {
    rect = ZeroRect();
  } else {
    rect = m_rect;
  }
}

bool CVideoPane::PtInPane(int x, int y) const {
  // While any pane is zoomed this is true for every pane and every point, so the caller cannot use
  // it to pick a window then.
  if (GetZoomState() != 0) return true;
  const POINT point{x, y};
  return PtInRect(&m_rect, point) != 0;
}

void CVideoPane::GetRegionBox(int which, RECT& rect) const {
  switch (which) {
    case 0: rect = m_captionBox; break;
    case 1: rect = m_videoBox; break;
    case 2: rect = m_barBox; break;
    default: rect = m_middleBox; break;
  }
}

void CVideoPane::ShowSurface(bool hide) { m_surface.MoveTo(hide ? ZeroRect() : m_videoBox); }

void CVideoPane::LayoutRegions() {
  const RECT cell = CellRect();
  const int w = cell.right - cell.left;
  const int h = cell.bottom - cell.top;
  // An empty cell hides the surface and leaves the boxes and regions from the last layout
  // unchanged.
  if (w <= 0 || h <= 0) {
    m_surface.MoveTo(ZeroRect());
    return;
  }
  m_captionBox = RECT{cell.left, cell.top, cell.right, cell.top + kCaptionHeight};
  m_barBox = RECT{cell.left, cell.top + h - kBottomBarHeight, cell.right, cell.top + h};
  m_middleBox = RECT{cell.left, cell.top + kCaptionHeight, cell.right, cell.top + h - kBottomBarHeight};
  RECT video = m_middleBox;
  video.left += 2;
  video.right -= 2;
  // Fits a 4:3 picture into the middle box. A 320 by 240 cell leaves 316 by 200 after the bars and
  // side gaps; 200 * 160 / 120 is 266, so the margin is 25 and the picture runs from x 27 to 293.
  if (!m_stretch) {
    const int vw = video.right - video.left;
    const int vh = video.bottom - video.top;
    if (vh < vw) {
      int margin = (vw - vh * 160 / 120) / 2;
      // A box wider than high can still be narrower than 4:3: 220 by 200 would give -23, so the
      // margin becomes 0 and the picture fills the box.
      if (margin < 0) margin = 0;
      video.left += margin;
      video.right -= margin;
    } else {
      int margin = (vh - vw * 120 / 160) / 2;
      if (margin < 0) margin = 0;
      video.top += margin;
      video.bottom -= margin;
    }
  }
  m_videoBox = video;
  ReplaceRegion(m_captionRegion, m_captionBox);
  ReplaceRegion(m_barRegion, m_barBox);
  ReplaceRegion(m_videoRegion, m_videoBox);
  // The background is the middle box minus the picture, so Draw can fill it without painting over
  // the video. The video region must be replaced first, because the subtraction reads it.
  ReplaceRegion(m_backgroundRegion, m_middleBox);
  CombineRgn(m_backgroundRegion, m_backgroundRegion, m_videoRegion, RGN_DIFF);
  m_surface.MoveTo(m_videoBox);
}

// strchr also finds the terminating zero, so without the second test a pane with no series letter
// would show the button.
bool CVideoPane::ShowsListen() const { return std::strchr("BCHLM", m_seriesLetter) && m_seriesLetter; }

bool CVideoPane::ShowsTalk() const { return std::strchr("BHLM", m_seriesLetter) && m_seriesLetter; }

// Works from the bar's right edge, with the same left offsets as DrawButtons. For a right edge of
// 320, record covers x 299 to 319, snapshot 280 to 295, listen 258 to 273 and talk 239 to 254; the
// gaps between them hit nothing.
int CVideoPane::HitTestButton(int x, int y) const {
  const RECT& bar = m_barBox;
  if (y < bar.top || y >= bar.bottom) return kNoButton;
  const int r = bar.right;
  if (x >= r - 21 && x < r) return kRecordButton;
  if (x >= r - 40 && x < r - 24) return kSnapshotButton;
  const bool q = m_seriesLetter == 'Q';
  if (x >= r - 62 && x < r - 46) return q ? kNoButton : kListenButton;
  if (x >= r - 81 && x < r - 65) return q ? kNoButton : kTalkButton;
  return kNoButton;
}

// --- Drawing ------------------------------------------------------------------------------

const char* CVideoPane::StateTextKey(unsigned state) {
  switch (state) {
    case 1: return "#0283";
    case 2: return "#0284";
    case 3: return "#0285";
    case 4: case 5: case 6: return "#0253";
    case 7: return "#0286";
    case 8: return "#0287";
    case 9: return "#0288";
    default: return nullptr;
  }
}

void CVideoPane::UpdateStateText() {
  // Read once, because m_state is volatile and may change between choosing the key and the test
  // for state 7.
  const unsigned state = m_state;
  const char* key = StateTextKey(state);
  if (!key) return;
  CString text(WallText(key));
  // No number is filled in here, so the placeholder is removed rather than shown.
  if (state == 7) text.Replace("%d", "");
  std::lock_guard<std::mutex> hold(m_textLock);
  m_statusText = text;
}

void CVideoPane::DrawButtons(HDC dc) {
  const int r = m_barBox.right;
  const int top = m_barBox.top;
  if (m_barIcons) {
    ImageList_Draw(m_barIcons, IsRecording() ? 8 : 7, dc, r - 21, top, ILD_TRANSPARENT);
    ImageList_Draw(m_barIcons, 3, dc, r - 40, top, ILD_TRANSPARENT);
    if (ShowsListen()) ImageList_Draw(m_barIcons, m_listening ? 10 : 9, dc, r - 62, top, ILD_TRANSPARENT);
    if (ShowsTalk()) ImageList_Draw(m_barIcons, m_talking ? 12 : 11, dc, r - 81, top, ILD_TRANSPARENT);
  }
  if (m_alarmFlag && m_alarmIcons) ImageList_Draw(m_alarmIcons, 0, dc, r - 97, top, ILD_TRANSPARENT);
}

void CVideoPane::Draw(HDC dc) {
  // A pane hidden behind another's zoom paints nothing; its stale boxes would otherwise draw over
  // the zoomed picture.
  if (GetZoomState() == -1) return;
  FillRgn(dc, m_backgroundRegion, m_blackBrush);
  FillRgn(dc, m_barRegion, m_blackBrush);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kGreen);
  if (HasDevice()) {
    DrawButtons(dc);
    // Must come before the status is read, so that a state with its own text replaces the rate in
    // this same paint.
    UpdateStateText();
    const CString status = GetStatusText();
    HGDIOBJ old = SelectObject(dc, m_barFont);
    TextOutA(dc, m_barBox.left + 10, m_barBox.top + 2, status, status.GetLength());
    // The earlier font goes back into the device context, since a font still selected there cannot
    // be deleted properly.
    SelectObject(dc, old);
  }
  FillRgn(dc, m_captionRegion, m_blackBrush);
  // Only a pane that is idle and has index -2 leaves its caption bar blank.
  if (m_playing || m_index != -2) {
    CString caption;
    {
      std::lock_guard<std::mutex> hold(m_textLock);
      caption = m_caption;
    }
    HGDIOBJ old = SelectObject(dc, m_captionFont);
    TextOutA(dc, m_captionBox.left + 10, m_captionBox.top + 3, caption, caption.GetLength());
    SelectObject(dc, old);
  }
  // Only where the paint reaches: a repaint of one bar must not black 63 other surfaces.
  if (!m_playing && RectVisible(dc, &m_rect)) m_surface.FillBlack();
  // The frame is drawn last, one pixel inside the cell, and left out while zoomed because m_rect
  // is then not the area shown.
  if (m_selected && GetZoomState() == 0) {
    RECT frame = m_rect;
    InflateRect(&frame, -1, -1);
    FrameRect(dc, &frame, m_yellowBrush);
  }
}

// --- Motion areas -------------------------------------------------------------------------

void CVideoPane::SetMotionAreas(int length, const MotionArea* areas) {
  std::lock_guard<std::mutex> hold(m_motionLock);
  int count = length / 20;  // whole 20-byte records only
  if (count > 4) count = 4;
  if (count < 0) count = 0;
  std::memset(m_motionAreas, 0, sizeof m_motionAreas);
  for (int i = 0; i < count; ++i) m_motionAreas[i] = areas[i];
  m_motionAreaCount = count;
}

// Returns -1 for a length above 80, 0 without a logged-in device and 1 once the records were
// handed over. It holds m_motionLock while CopyDevice takes m_deviceLock, so nothing may take
// these two in the opposite order.
int CVideoPane::DrawMotionAreas(int length) {
  std::lock_guard<std::mutex> hold(m_motionLock);
  if (length > 80) return -1;
  // The drawing record the modules take: name, rectangle, five constants and a pointer to a
  // block of four ints. Its layout follows the target's pointer width.
  struct DrawRecord {
    char name[32];
    int left, top, right, bottom;
    int constants[5];
    int* block;
  };
  int blocks[4][4];
  DrawRecord records[4];
  std::memset(records, 0, sizeof records);
  // All four records are passed on each call. Those beyond the stored count stay zero apart from
  // their block pointer, which is always set.
  for (int i = 0; i < 4; ++i) {
    blocks[i][0] = 255;
    blocks[i][1] = 0;
    blocks[i][2] = 1;
    blocks[i][3] = 0;
    // The pointer leads into this function's stack, so the block is valid only until the method
    // returns.
    records[i].block = blocks[i];
    if (i < m_motionAreaCount) {
      std::memcpy(records[i].name, m_motionAreas[i].name, sizeof records[i].name);
      records[i].left = m_motionAreas[i].left;
      records[i].top = m_motionAreas[i].top;
      records[i].right = m_motionAreas[i].right;
      records[i].bottom = m_motionAreas[i].bottom;
      const int constants[5] = {1, 3, 4, 24, 2};
      std::memcpy(records[i].constants, constants, sizeof constants);
    }
  }
  _stDEVINFO device;
  if (!CopyDevice(device) || !device.loginHandle) return 0;
  CTRXM_SDKSet::InputDrawData(device.loginHandle, reinterpret_cast<char*>(records), 4, 2);
  return 1;
}
