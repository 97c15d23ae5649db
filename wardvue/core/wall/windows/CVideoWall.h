#pragma once
// The video wall: 64 video windows laid out as 4, 6, 9, 16, 36 or 64 cells with pages, the gap
// between them, selection and zoom, windows for devices, and the client side of the device
// callbacks: every callback block is copied into one of two fixed pools and queued, and two
// workers hand the blocks on to the event and alarm handlers, which only post to the view.
#include <windows.h>

#include "DeviceCallbackBlocks.h"
#include "thread/BoundedThread.h"
#include "wall/alarms/CLockedPtrQueue.h"

class CPlayStateSet;
class CVideoPane;
class CWardappView;

class CVideoWall {
 public:
  enum : int { kPaneCount = 64, kPoolSize = 100, kMaxMotionBytes = 80 };
  static constexpr COLORREF kBackgroundColour = 0x00686418;

  struct QueueEntry {
    volatile LONG inUse;
    int channel;
    int code;  // event code, or alarm type
    void* detail;  // event record, or the motion-area data below
    int value;     // event value, or the byte length of the motion-area data
    unsigned char motionData[kMaxMotionBytes];
  };

  CVideoWall(CWardappView* view, unsigned paneCount);
  // Frees the panes and the channel pool only once the queue workers have ended: a worker still
  // handling a block past its bound keeps them.
  ~CVideoWall();
  CVideoWall(const CVideoWall&) = delete;
  CVideoWall& operator=(const CVideoWall&) = delete;

  // Layout and painting (UI thread).
  void SetLayout(unsigned count);
  void OnResize(const RECT& rect);
  void Draw(HDC dc);
  unsigned GetLayout() const { return m_paneCount; }
  unsigned GetPage() const { return m_page; }
  void SetPage(unsigned page);
  short GetZoomedIndex() const { return m_zoomedIndex; }
  void SetZoomedIndex(short index) { m_zoomedIndex = index; }
  HRGN GapRegion() const { return m_gapRegion; }
  HRGN UnusedRegion() const { return m_unusedRegion; }

  // Hit tests and selection.
  int HitTestIndex(int x, int y) const;
  CVideoPane* HitTestPane(int x, int y) const;
  CVideoPane* GetPane(int index) const;
  int GetSelectedIndex() const;
  CVideoPane* GetSelectedPane() const;
  int SelectPane(int index, int applyAudio);
  int SelectPaneAndRepaint(int index);
  void ClearSelection();
  void SelectAt(int x, int y);
  void ZoomPane(int on, int index);
  // Exchanges two windows' places in the window array (the view lays out again).
  void SwapPanes(int first, int second);

  // Windows for devices.
  CVideoPane* FindFreePane(int& index) const;
  // A free window; with none free, outside a batch start, the selected one after the operator
  // agreed to replace its device. On the UI thread only: elsewhere no window (index -1).
  CVideoPane* AcquirePane(int& index);
  CVideoPane* AcquirePaneOnUiThread(int& index);
  CVideoPane* FindPaneByChannel(int channel) const;
  void StopAll();
  // Clears the callbacks and ends the queue workers, waiting up to ms for each; false when one
  // still runs (reported): the panes it uses are then kept.
  bool StopWorkers(DWORD ms);
  int SetShowMotionArea(int channel, int value);
  int GetShowMotionArea(int channel, int& value) const;

  // Device callbacks (module threads).
  static void __stdcall OnDeviceEvent(char seriesLetter, void* block, void* user);
  static void __stdcall OnAlarmMessage(char seriesLetter, void* block, void* user);
  int PushAlarmMessage(const DeviceAlarmBlock& block);
  int PushDeviceEvent(const DeviceEventBlock& block);

  // Handlers (queue workers; they only post to the view).
  void HandleDeviceEvent(int channel, int code, void* detail, int value);
  void HandleAlarm(int channel, int type, void* data, int length);
  // 1 with the matching period's flag byte, or 0.
  int CheckAlarmSchedule(int channel, const char* alarmText, int trigger, int& flags);
  // The same at a given moment: tickMs the tick count, now the local time.
  int CheckAlarmScheduleAt(int channel, const char* alarmText, int trigger, int& flags, DWORD tickMs,
                           const SYSTEMTIME& now);

  CWardappView* View() const { return m_view; }
  size_t QueuedEvents() { return m_eventQueue.Count(); }

 private:
  void Layout();
  QueueEntry* GetFreeQueueSlot(QueueEntry* pool);
  void StartWorker(volatile LONG& runFlag, wvthread::BoundedThread& thread, LPTHREAD_START_ROUTINE body);
  static DWORD WINAPI AlarmMessageLoop(void* self);
  static DWORD WINAPI DeviceEventLoop(void* self);
  void PostToView(UINT message, WPARAM wParam, CVideoPane* pane);

  CWardappView* m_view;
  CVideoPane* m_panes[kPaneCount] = {};
  unsigned m_paneCount;
  unsigned m_page = 0;
  short m_zoomedIndex = -1;
  RECT m_rect = {};
  HBRUSH m_backgroundBrush;
  HBRUSH m_blackBrush;
  HRGN m_gapRegion;
  HRGN m_unusedRegion;
  int m_showMotionArea[kPaneCount] = {};
  DWORD m_lastAlarmTick[kPaneCount] = {};  // tick of the last alarm past the hold; 0 none
  CLockedPtrQueue m_alarmQueue;
  CLockedPtrQueue m_eventQueue;
  QueueEntry m_alarmPool[kPoolSize] = {};
  QueueEntry m_eventPool[kPoolSize] = {};
  volatile LONG m_alarmWorkerRunning = 0;
  volatile LONG m_eventWorkerRunning = 0;
  wvthread::BoundedThread m_alarmThread{"wall alarm queue"};
  wvthread::BoundedThread m_eventThread{"wall event queue"};
  CPlayStateSet* m_channels;
};

// The one wall, for the device callbacks; null while none exists.
extern CVideoWall* volatile g_videoWall;
