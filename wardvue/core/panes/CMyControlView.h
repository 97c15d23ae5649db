#pragma once
// The right-hand column of the main window: the logo over six stacked tabs. A tab shows the
// device list pane, the video settings pane, the PTZ pane, or the name list of device groups,
// record schedules or alarm schedules, each with its own tool bar. The view creates and owns
// the three panes and passes the tool bars' commands to the device list pane or to the
// catalogue's dialogs.
#include <windows.h>

#include <memory>
#include <vector>

#include "mfc/MfcWindows.h"
#include "mfc/controls/CListCtrl.h"
#include "mfc/docview/CToolBar.h"
#include "mfc/gdi/CImageList.h"
#include "panelkit/skin/CNewView.h"
#include "panes/CControlViewToolBar.h"
#include "panes/CPicture.h"

class CDeviceListPane;
class CPtzPane;
class CVideoPane;
class CVideoSettingsDialog;

class CMyControlView : public CNewView {
  DECLARE_DYNCREATE(CMyControlView)

 public:
  static constexpr int kTabCount = 6;
  enum Tab { kDeviceListTab, kVideoSettingsTab, kPtzTab, kGroupsTab, kRecordSchedulesTab, kAlarmSchedulesTab };
  // What the name list shows (the value the device list pane fills it by); 0 before any list.
  enum ListKind { kNoList = 0, kGroupList = 3, kRecordScheduleList = 4, kAlarmScheduleList = 5 };

  CMyControlView();
  ~CMyControlView() override;

  void InitUI() override;
  void DoMsgId(UINT id) override;
  void OnDraw(CDC*) override {}

  // Shows a tab's content and tool bar; an index outside 0..5 or the current one is ignored.
  void SelectTab(int index);
  int GetCurrentTab() const { return m_currentTab; }
  int GetListKind() const { return m_listKind; }
  // The PTZ pane's window changed: the video settings pane follows it.
  void SetVideoSettingsPane(CVideoPane* window);

  // "Logo.jpg" of the program folder, else the built-in picture.
  void LoadLogo();
  const CPicture& Logo() const { return m_logo; }
  // Where the logo is drawn.
  static RECT LogoRect() { return RECT{10, 5, 260, 70}; }
  // Where tab i stands now (client coordinates).
  RECT TabRect(int index) const;

  CDeviceListPane* DeviceListPane() const { return m_deviceList.get(); }
  CPtzPane* PtzPane() const { return m_ptz.get(); }
  CVideoSettingsDialog* VideoSettingsPane() const { return m_videoSettings.get(); }
  CListCtrl& NameList() { return m_nameList; }
  CToolBar& DeviceToolBar() { return m_bars[0]; }
  CToolBar& GroupToolBar() { return m_bars[1]; }
  CToolBar& ScheduleToolBar() { return m_bars[2]; }

  // Fills the name list again for the list kind it shows (nothing before any list).
  void RefillNameList();

  // The menu under a tool bar button's drop-down arrow; 0 for a button without one.
  static UINT DropDownMenuFor(UINT button);

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  void OnListDoubleClick(NMHDR* header, LRESULT* result);
  void OnAddDevice();
  void OnSearchDevices();
  void OnModifyDevice();
  void OnDeleteDevices();
  void OnStartDevices();
  void OnStopDevices();
  void OnGroupDialog();
  void OnGroupCycle();
  void OnStopAll();
  void OnScheduleManager();
  void OnEditSchedule();
  void OnDeleteSchedules();
  // The drop-down menus' commands that no tool bar button gives.
  void OnDeleteAllDevices();
  void OnRenameDevice();
  void OnStartAllDevices();
  void OnStopAllVideo();
  void OnToolBarDropDown(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateTabs();
  void CreateNameList();
  void CreateToolBars();
  // The buttons that have a menu get an arrow of their own beside them: the button still runs
  // its command, the arrow opens the menu.
  static void GiveDropDownArrows(CToolBar& bar);
  void CreatePanes();
  // Stacks the tabs for the current tab and places the content below it.
  void LayOut();
  // The main frame is fitted to the work area (not the whole screen); also without a frame.
  bool LimitedToWorkArea();
  int ContentTop();
  // The window a tab shows (a pane or the name list) and its tool bar (null for none).
  CWnd* TabContent(int index);
  CControlViewToolBar* TabToolBar(int index);
  void ShowNameListFor(int index);
  // Names of column 1 of the name list's selected rows.
  std::vector<CString> SelectedNames() const;

  std::unique_ptr<CPtzPane> m_ptz;
  std::unique_ptr<CDeviceListPane> m_deviceList;
  std::unique_ptr<CVideoSettingsDialog> m_videoSettings;
  CListCtrl m_nameList;
  CControlViewToolBar m_bars[3];
  CImageList m_barImages[3][3];  // per bar: normal, hot, disabled
  int m_barsMade = 0;
  CPicture m_logo;
  RECT m_tabRects[kTabCount]{};
  int m_currentTab = -1;
  int m_listKind = kNoList;
  bool m_built = false;
};
