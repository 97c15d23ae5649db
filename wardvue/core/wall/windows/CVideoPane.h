#pragma once
// One of the wall's 64 video windows: a drawn area of the video view with a caption bar, a
// bottom bar of state text and buttons, and between them the picture surface the device module
// draws into. StartVideo opens a device here (channel, login, callbacks, live video);
// StopVideo closes it.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <mutex>

#include "mfc/core/CString.h"
#include "panes/ptz/CModelCode.h"
#include "wall/windows/CVideoSurface.h"

class CWardappView;
struct _stDEVINFO;

struct MotionArea {
  char name[32];  // the area number as decimal text
  int left;
  int top;
  int right;
  int bottom;
};

class CVideoPane {
 public:
  enum State : unsigned {
    kStarting = 1,
    kBuffering = 2,
    kWrongAccount = 3,
    kReconnecting = 7,
    kDisconnected = 8,
    kNoFrames = 9,
    kPlaying = 10,
  };
  enum Button : int { kNoButton = 0, kRecordButton = 2, kSnapshotButton = 3, kListenButton = 4, kTalkButton = 5 };
  enum RecordKind : int { kNoRecord = 0, kAlarmRecord = 1, kScheduleRecord = 2, kManualRecord = 3 };
  enum : int { kCaptionHeight = 22, kBottomBarHeight = 18, kMaxModelText = 31 };

  explicit CVideoPane(CWardappView* view);
  ~CVideoPane();
  CVideoPane(const CVideoPane&) = delete;
  CVideoPane& operator=(const CVideoPane&) = delete;

  void Init();
  // Makes the picture surface as a child of the view's window.
  void CreateSurface();
  void Close();

  // Starts the device the list bound to this window (`bound`, whose window is this one); what
  // it reads is a copy taken under the records' lock and the login handle goes back through
  // the list's locked setter. -1 no free channel (or the record is no longer bound here), -3
  // relay or login failed, 0 failed after login, the positive result of RealPlay once video
  // started; a negative RealPlay result unchanged.
  short StartVideo(_stDEVINFO* bound);
  void StopVideo();
  void ReleaseChannel();
  void SetPlaying(int flag, int playing);

  // A copy of the device the device list shows in this window, taken under the device
  // records' lock (its schedules pointer left out): a record deleted or changed by another
  // thread is never read after the lookup. False when the window shows no device.
  bool CopyDevice(_stDEVINFO& copy);
  // Stores the login handle in that device's record, under the same lock.
  void SetDeviceLoginHandle(std::uint32_t handle);
  bool HasDevice();
  void GetDeviceAlias(CString& text);

  unsigned GetState() const { return m_state; }
  void SetState(unsigned value) { m_state = value; }
  int IsRecording();
  void SetRecording(int value);
  void SetAlarming(int value);
  void SetCaption(const char* text);
  void SetStatusText(const char* text);
  CString GetStatusText();
  void SetIndex(short index);
  void SetStretch(int value);

  void MoveTo(int left, int top, int right, int bottom);
  void SetRect(const RECT& rect);
  void GetDisplayRect(RECT& rect);
  // 0 none zoomed, 1 this one, -1 another.
  int GetZoomState() const;
  bool PtInPane(int x, int y) const;
  // 0 caption, 1 video, 2 bottom bar, 3 background.
  void GetRegionBox(int which, RECT& rect) const;
  void ShowSurface(bool hide);
  int HitTestButton(int x, int y) const;
  void LayoutRegions();

  void Draw(HDC dc);
  void SetMotionAreas(int length, const MotionArea* areas);
  int DrawMotionAreas(int length);
  // The text of the state keys (state 1..9); other states keep what the status thread set.
  void UpdateStateText();
  // The key of the text a state shows in the bottom bar in place of the rate; null for none.
  static const char* StateTextKey(unsigned state);
  // The repaint of the bottom bar only (invalidated, drawn by the view's next paint).
  void InvalidateBottomBar();

  // What a window that plays nothing shows, so the status thread repaints it only when that
  // changed rather than on every round.
  struct IdleLook {
    unsigned state = 0;
    int selected = 0;
    int alarm = 0;
    int zoom = 0;
    RECT display = {};
    CString status;
    CString caption;
    bool operator==(const IdleLook& other) const;
  };
  IdleLook GetIdleLook();

  // The model code the device reported at its last login (empty before one, and when the
  // module reported more than 31 characters): a copy, since a start thread may fill it.
  CModelCode GetModel();
  HWND SurfaceWindow() const { return m_surface.Handle(); }

  CWardappView* m_view;
  RECT m_rect = {};
  short m_index = -1;
  short m_channel = -1;
  BYTE m_selected = 0;
  volatile unsigned m_state = kStarting;
  CString m_fpsFormat;
  CString m_idlePrefix;
  int m_stretch = 0;
  int m_listening = 0;
  int m_talking = 0;
  volatile int m_recordKind = kNoRecord;
  volatile int m_playing = 0;
  volatile int m_startConfirmed = 0;
  volatile char m_seriesLetter = 0;
  volatile int m_alarmFlag = 0;
  volatile int m_rightsGranted = 0;
  int m_autoScanRequest = 0;
  unsigned m_autoScanStart = 0;
  CString m_account;
  MotionArea m_motionAreas[4] = {};
  int m_motionAreaCount = 0;

 private:
  void FreeRelayClient();
  bool IsViewWindow() const;
  HWND ViewWindow() const;
  void Invalidate(const RECT& rect, bool erase);
  void DrawButtons(HDC dc);
  bool ShowsListen() const;
  bool ShowsTalk() const;
  RECT CellRect() const;
  void CreateDrawingObjects();
  void FreeDrawingObjects();

  int m_recording = 0;
  CString m_statusText;
  CString m_caption;
  CModelCode m_model;  // guarded by m_textLock
  void* m_relayClient = nullptr;  // a relayed start's tunnel, freed when the video stops

  RECT m_captionBox = {};
  RECT m_videoBox = {};
  RECT m_barBox = {};
  RECT m_middleBox = {};
  HRGN m_captionRegion = nullptr;
  HRGN m_videoRegion = nullptr;
  HRGN m_barRegion = nullptr;
  HRGN m_backgroundRegion = nullptr;
  HBRUSH m_blackBrush = nullptr;
  HBRUSH m_yellowBrush = nullptr;
  HFONT m_barFont = nullptr;
  HFONT m_captionFont = nullptr;
  HIMAGELIST m_barIcons = nullptr;
  HIMAGELIST m_alarmIcons = nullptr;
  CVideoSurface m_surface;

  std::mutex m_deviceLock;
  std::mutex m_recordLock;
  std::mutex m_motionLock;
  std::mutex m_textLock;
};
