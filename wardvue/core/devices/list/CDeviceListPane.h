#pragma once
// The device list of the control column: one grid row per device of "Msg_db\device.db" (number,
// name, an unused column and the alarm indicator), one empty row last; shown devices are green.
// It owns the client's device records and opens devices into the wall's windows, stops and
// deletes them, blinks alarms and cycles device groups. The wall comes through IDeviceWall, the
// catalogue's dialogs through IDeviceDialogs.
#include <windows.h>

#include <string>
#include <vector>

#include "devices/list/CAlarmBlink.h"
#include "devices/list/CDeviceRecords.h"
#include "gridctrl/CGridCtrl.h"
#include "mfc/controls/CComboBox.h"
#include "mfc/controls/CToolTipCtrl.h"
#include "mfc/gdi/CImageList.h"
#include "panelkit/skin/CNewDialog.h"
#include "panes/PaneLinks.h"
#include "thread/ThreadHandles.h"

class CListCtrl;
class CVideoPane;

class CDeviceListPane : public CNewDialog, public IDeviceListPaneLink, private IAlarmBlinkHost {
 public:
  enum : int { IDD = 103, kGridId = 292, kFilterId = 223, kIndicatorsId = 176, kSirenId = 222,
               kNote1Id = 1049, kNote2Id = 1050 };
  // Images of the indicator column: the alarm light blinks against the empty image.
  enum : int { kImageEmpty = 0, kImageAlarm = 4 };
  // What FillNameList lists.
  enum : int { kListGroups = 3, kListRecordSchedules = 4, kListAlarmSchedules = 5 };
  enum : UINT_PTR { kTimerGroupStop = 8, kTimerGroupStart = 9, kTimerBlink = 10 };
  enum : UINT { kIdStart = 119, kIdStartAll = 32806, kIdStopAll = 32807, kIdAdd = 116,
                kIdAddMenu = 32797, kIdModify = 126, kIdModifyMenu = 32810, kIdModifyTool = 32799,
                kIdModifyRecordPage = 32820, kIdRename = 32811, kIdSearch = 32805,
                kIdDelete = 120, kIdDeleteAll = 32809, kIdWebPage = 32816, kIdSettings = 151,
                kIdRecordPlayer = 32796, kIdAbout = 118, kIdStartSelected = 32803 };
  // How long a delete, and the pane's end, wait for its start and stop threads: a start can wait
  // on a device's login.
  static constexpr DWORD kDeleteWaitMs = 30000;
  static constexpr DWORD kDestroyWaitMs = 4000;
  static constexpr COLORREF kStartedColour = RGB(0, 255, 0);
  static constexpr COLORREF kIdleColour = RGB(0, 0, 0);
  static constexpr COLORREF kNoteColour = RGB(0, 68, 208);

  // The tip of a control: the language text of the string-table entry numbered by its id;
  // empty when there is none.
  static CString ControlTipText(UINT id);

  CDeviceListPane();
  ~CDeviceListPane() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // --- IDeviceListPaneLink ----------------------------------------------------------------
  HWND GetPaneWindow() const override { return m_hWnd; }
  void StartAllDevices(const char* group) override;
  void StopAll(BOOL ask) override;
  void StopAllDevices() override;
  _stDEVINFO* FindDevice(const char* alias) override { return records_.FindDevice(alias); }
  _stDEVINFO* FindDeviceByPane(CVideoPane* pane) override { return records_.FindDeviceByPane(pane); }
  BOOL CopyDeviceByPane(CVideoPane* pane, _stDEVINFO* copy) override;
  BOOL CopyDeviceByAlias(const char* alias, _stDEVINFO* copy) override;
  void SetLoginHandleByPane(CVideoPane* pane, std::uint32_t handle) override;
  BOOL ExchangeWindow(const char* alias, CVideoPane* expected, CVideoPane* window) override;
  int SelectDevice(const char* alias) override;
  BOOL IsDraggingDevice() const override { return dragState_ == -1; }
  CString GetDraggedAlias() const override { return draggedAlias_; }
  void ClearDragMark() override { dragState_ = 0; }
  BOOL IsPresetSet(CVideoPane* pane, int preset) override;
  void SetPresetFlag(CVideoPane* pane, int preset, int set) override;

  // --- Rows and records ----------------------------------------------------------------------
  void LoadDevices();
  int FindRowByAlias(const char* alias) const;
  BOOL IsDeviceShown(const char* alias) const;
  void SetRowStarted(int row, BOOL started, BOOL remember);
  BOOL IsRowStarted(int row) const;
  int RowCount() const { return grid_.GetRowCount(); }
  CString RowText(int row, int col) const { return grid_.GetItemText(row, col); }
  CGridCtrl& Grid() { return grid_; }
  CDeviceRecords& Records() { return records_; }
  // The catalogue's dialogs keep the list in step through these.
  void AppendDevice(_stDEVINFO* record);
  void AddOrRenameRow(int kind, const char* oldAlias, const char* text);
  void UpdateDeviceRecord(const char* alias, int kind, const _stDEVINFO& fields);
  void FilterDevices(int entry);
  // Fills a two-column list with (number, name): the distinct group names of all devices, or
  // the names of the record or alarm schedules. The names stay in NameList() too.
  void FillNameList(CListCtrl* list, int kind);
  const std::vector<CString>& NameList() const { return names_; }

  // --- Commands ------------------------------------------------------------------------------
  CVideoPane* StartDevice(const char* alias);
  void StartSelectedDevices();
  void StopSelectedDevices();
  void StartGroupCycle();
  void ShowGroupDialog();
  CString NextGroup();
  void ShowWallPage(int page);
  void OnStartDevice();
  void OnStartAll();
  void OnStopAll();
  void OnDeleteSelected();
  void OnDeleteAll();
  void OnWebPage();
  void OnRecordPlayer();
  void OnAddDevice();
  void OnModifyDevice();
  void OnModifyRecordPage();
  void OnRenameDevice();
  void OnSearchDevices();
  void OnSystemSettings();
  void OnAbout();

  CAlarmBlink& Blink() { return blink_; }
  CImageList& IndicatorImages() { return indicators_; }

 protected:
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnShowWindow(BOOL show, UINT status);
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnLButtonUp(UINT flags, CPoint point);
  // A child pane never ends: Enter and Esc do not close it.
  void OnOK() override {}
  void OnCancel() override {}
  void OnGridClick(NMHDR* header, LRESULT* result);
  void OnGridDoubleClick(NMHDR* header, LRESULT* result);
  void OnGridRightClick(NMHDR* header, LRESULT* result);
  void OnGridBeginDrag(NMHDR* header, LRESULT* result);
  void OnFilterChange();
  // "Start device(s) video" is offered while the selected row is not started.
  void OnUpdateStartSelected(CCmdUI* command);
  LRESULT OnStartAllMessage(WPARAM, LPARAM);
  LRESULT OnStartPaneVideo(WPARAM, LPARAM);
  LRESULT OnVideoState(WPARAM, LPARAM);
  LRESULT OnPaneStopped(WPARAM, LPARAM);
  LRESULT OnDeviceVideoEnded(WPARAM, LPARAM);
  LRESULT OnStopPaneVideo(WPARAM, LPARAM);
  LRESULT OnModifyPaneDevice(WPARAM, LPARAM);
  LRESULT OnDeletePaneDevice(WPARAM, LPARAM);
  LRESULT OnDeviceAlarm(WPARAM, LPARAM);
  LRESULT OnPanelActivated(WPARAM, LPARAM);
  LRESULT OnRowIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  struct StartSlot {
    CDeviceListPane* owner;
    CVideoPane* window;
    _stDEVINFO* device;
  };
  struct StopBlock {
    CDeviceListPane* owner;
    CVideoPane* window;
    int row;
  };

  // IAlarmBlinkHost
  bool RowOfWindow(CVideoPane* window, int* row) override;
  void SetAlarming(CVideoPane* window, int alarming) override;
  void SetIndicator(int row, int image) override;
  int SirenSeconds() override;
  void StartTicks() override;

  void SetUpGrid();
  void SetUpFilter();
  void SetUpTips();
  void ResetGrid();
  void WriteRow(int row, int number, const char* alias);
  void Renumber();
  std::vector<int> SelectedDeviceRows(bool startedOnly) const;
  bool StartThread(CVideoPane* window, _stDEVINFO* device);
  void StartStopPaneThread(CVideoPane* window);
  void StartStopDeviceThread(CVideoPane* window, int row);
  static DWORD WINAPI StartThreadMain(void* slot);
  static DWORD WINAPI StopPaneThreadMain(void* window);
  static DWORD WINAPI StopDeviceThreadMain(void* block);
  void StopPane(CVideoPane* window);
  // Waits ms while serving messages sent by other threads (a start or stop thread may send).
  static void WaitServingSent(DWORD ms);
  // Waits (bounded) until no start or stop thread of this list runs; false when one still runs
  // (reported): what it uses is then kept.
  bool WaitForWorkers(DWORD ms);
  // Stops the device's video when shown, then removes its periods and its record in one change
  // and its row; a change the files refused is reported and the row stays.
  bool DeleteDeviceRow(int row);
  CString RowAlias(int row) const;
  // The window's device lost its window (stopped or ended): its row turns idle. 1 when unknown.
  LRESULT WindowWentIdle(LPARAM window, BOOL remember);
  int SelectedRow() const;

  CGridCtrl grid_;
  CComboBox filter_;
  CImageList indicators_;
  CToolTipCtrl tips_;
  std::vector<CString> names_;
  CDeviceRecords records_;
  CAlarmBlink blink_;
  BOOL selectedStarted_ = FALSE;
  int dragState_ = 0;
  CString draggedAlias_;
  CString currentGroup_;
  std::vector<CString> visitedGroups_;
  volatile LONG workers_ = 0;
  // The start and stop threads themselves: one that lowered the count may still be ending.
  wvthread::ThreadHandles workerThreads_;
  bool stopping_ = false;
  bool blinkTimer_ = false;
};

// Private message: a stop thread's device went idle (wParam the row).
constexpr UINT UM_LIST_ROW_IDLE = WM_APP + 0x118;
