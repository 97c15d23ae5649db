#pragma once
// The video view: the left pane of the main frame's middle row. It holds the video wall, paints
// it, turns mouse and keys into selection, the windows' buttons, swaps, device drops, zoom and
// PTZ commands, runs the status thread (rate texts) and the preset cruise, the record timers,
// the context menu of a window, the handlers of the wall's messages and of recording, and the
// alarm-log queue.
#include <windows.h>

#include <list>
#include <mutex>
#include <string>

#include "frame/WallViewLink.h"
#include "mfc/MfcWindows.h"
#include "thread/BoundedThread.h"
#include "thread/ThreadHandles.h"
#include "wall/alarms/CAlarmLogWriter.h"
#include "wall/windows/CVideoWall.h"
#include "wall/view/CWakeWorker.h"
#include "wall/view/ViewSupervisorHost.h"
#include "devices/storage/COldestDayDeleter.h"

struct _stDEVINFO;

class CWardappView : public CView, public IWallViewLink {
  DECLARE_DYNCREATE(CWardappView)

 public:
  enum : UINT_PTR { TIMER_RECORD_CHECK = 12, TIMER_ALARM_LOG = 45 };
  // How long the view's teardown waits for all of its threads together, and the cruise's stop.
  static constexpr DWORD kTeardownMs = 5000;
  static constexpr DWORD kCruiseStopMs = 5000;
  // The view's own messages: a dropped device's start result, the list of an alarm's snapshots.
  enum : UINT {
    UM_DROP_STARTED = WM_APP + 0x171,
    UM_ALARM_SNAPSHOTS = WM_APP + 0x172,
  };

  CWardappView();
  ~CWardappView() override;

  CVideoWall& Wall() { return m_wall; }

  // Used by the panes and the frame (the bottom bar's window count and the stretch switch).
  void SetWindowCount(int n) override;
  void CancelDeviceDrag();
  void ApplyStretchSetting() override;
  bool IsInCruiseList(CVideoPane* pane);
  // Starts the cruise; false when its thread could not start (or the last one still runs).
  bool StartCruiseThread();
  // Stops the cruise, waiting up to ms for its thread (a preset call under way may take long);
  // false when it still runs: reported, and it ends on its own after that call.
  bool StopCruiseThread(DWORD ms = kCruiseStopMs);
  // The window's device joins or leaves the cruise (one that plays, for joining).
  void AddToCruiseList(CVideoPane* pane);
  void RemoveFromCruiseList(CVideoPane* pane);

  // Recording and snapshots.
  int ToggleManualRecord(CVideoPane* pane, int on);
  int TakeSnapshot(CVideoPane* pane);
  void StopAllRecords();
  void SetListen(CVideoPane* pane, int on);
  int SetTalk(CVideoPane* pane, int on);
  void RepaintBottomBar(CVideoPane* pane);
  // The snapshot dialog after a manual snapshot; tests replace it.
  void (*m_openSnapshotDialog)(CWardappView* view, CVideoPane* pane, const CString& alias,
                               const CString& file);

  // Alarm log.
  void QueueAlarmLogLine(const CString& line);
  CAlarmLogWriter& AlarmLog() { return m_alarmLog; }

  // Message handlers (also called directly by tests on the UI thread).
  LRESULT OnPaneConnection(WPARAM wParam, LPARAM lParam);
  LRESULT OnVideoState(WPARAM wParam, LPARAM lParam);
  LRESULT OnMotionAreas(WPARAM wParam, LPARAM lParam);
  LRESULT OnAlarm(WPARAM wParam, LPARAM lParam);
  LRESULT OnAlarmRecordDone(WPARAM wParam, LPARAM lParam);
  LRESULT OnToggleRecord(WPARAM wParam, LPARAM lParam);
  LRESULT OnScheduleRecord(WPARAM wParam, LPARAM lParam);
  LRESULT OnStopRecord(WPARAM wParam, LPARAM lParam);
  LRESULT OnDropStarted(WPARAM wParam, LPARAM lParam);
  LRESULT OnAlarmSnapshots(WPARAM wParam, LPARAM lParam);

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  int OnCreate(LPCREATESTRUCTA cs);
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  // A view whose threads did not all end keeps itself (its wall and panes): they still use it.
  void PostNcDestroy() override;
  LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);

  int m_scheduleRecordOn[CVideoWall::kPaneCount] = {};
  int m_manualRecordOn[CVideoWall::kPaneCount] = {};
  volatile LONG m_supervisorRunning = 0;
  int m_dragState = 0;
  CVideoPane* m_menuPane = nullptr;

  DECLARE_MESSAGE_MAP()

 private:
  void RunMenuCommand(UINT command);
  void OnSnapshotCommand();
  void OnRecordCommand();
  void ToggleRecordFromUser(CVideoPane* pane);
  void SnapshotFromUser(CVideoPane* pane);
  void ShowBox(const char* key, UINT icon, bool lineBreaks = false);
  void ToggleZoom(int x, int y);
  void ResetDrag();
  void SelectFromClick(int index);
  bool HandleKey(const MSG* msg);
  void StartStatusThread();
  static DWORD WINAPI StatusThread(void* self);
  // What the status thread keeps between its rounds (CWardappView.cpp).
  struct StatusRound;
  void RefreshRates(StatusRound& round);
  static DWORD WINAPI CruiseThread(void* self);
  void RunCruise();
  bool CruiseWait();
  bool WaitForCruiseMember();
  void RunSupervisorPass();
  static DWORD WINAPI AlarmLogThread(void* self);
  static DWORD WINAPI DropStartThread(void* param);
  static DWORD WINAPI AlarmSnapshotThread(void* param);
  static void OpenSnapshotDialog(CWardappView* view, CVideoPane* pane, const CString& alias,
                                 const CString& file);
  static void FreeAlarmSnapshots(LPARAM lParam);
  void FinishAlarm(CVideoPane* pane, int channel, const CString& alias, const SYSTEMTIME& alarmTime,
                   int alarmType, int actions, int processing, const CString& snapshots,
                   const CString& recordName);
  void StartDroppedDevice(CVideoPane* pane, _stDEVINFO* device);
  // False when the thread could not start: the caller then undoes what it set up for it.
  bool RunOnHelperThread(LPTHREAD_START_ROUTINE body, void* param);
  // Waits up to ms for the helper threads, answering what they send meanwhile; false when one
  // still runs (reported).
  bool JoinHelperThreads(DWORD ms);
  void DropHelperResults();
  void WaitWhileBusy();

  CVideoWall m_wall;
  short m_dragSrcIndex = -1;
  short m_dragDstIndex = -1;
  CVideoPane* m_dragSrcPane = nullptr;
  CVideoPane* m_dragDstPane = nullptr;
  DWORD m_dragStartTick = 0;
  HCURSOR m_arrowCursor;
  HCURSOR m_noCursor;
  HCURSOR m_swapCursor;
  HCURSOR m_dropCursor;
  CString m_rateFormatH;
  CString m_rateFormat;
  volatile LONG m_statusRunning = 1;
  wvthread::BoundedThread m_statusThread{"view status"};
  UINT_PTR m_recordTimerId = 0;
  // Alarm-log flushes, dropped-device starts and alarm snapshots: joined before the view goes.
  wvthread::ThreadHandles m_helperThreads;

  // The cruise keeps aliases; each step looks its device up again.
  std::mutex m_cruiseLock;
  std::list<std::string> m_cruiseList;
  wvthread::BoundedThread m_cruiseThread{"cruise"};
  HANDLE m_cruiseStopEvent = nullptr;
  // Set when a device joins: an idle cruise starts with it at once, not a span later.
  HANDLE m_cruiseJoinEvent = nullptr;

  CAlarmLogWriter m_alarmLog;
  CViewSupervisorHost m_supervisorHost;
  COldestDayDeleter m_oldestDayDeleter;
  // The record supervisor's passes, one each time timer 12 wakes it; stopped before the view goes.
  CWakeWorker m_supervisorWorker{[this] { RunSupervisorPass(); }};
};
