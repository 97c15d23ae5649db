// The control view on real windows: its tabs stack and show one content and tool bar, the
// name lists of groups and schedules, a group started by a double click, a schedule deleted
// from the schedule file and its table, the panes it registers, the menus under the device
// bar's arrows, and the logo from the program folder or the built-in picture.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "EmptyScheduleTables.h"
#include "RecordFolder.h"
#include "app/AppGlobals.h"
#include "app/ClientMessages.h"
#include "devices/list/CDeviceListPane.h"
#include "devices/list/DeviceWall.h"
#include "devices/schedules/CSchTime.h"
#include "mfc/app/CWinApp.h"
#include "mfc/docview/CFrameWnd.h"
#include "mfc/gdi/CMenu.h"
#include "panes/CMyControlView.h"
#include "panes/ptz/CPtzPane.h"
#include "panes/videosettings/CVideoSettingsDialog.h"
#include "panes/PaneLinks.h"
#include "res/resource.h"
#include "support/JpegCodec.h"
#include "support/TempDir.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"

namespace {

using namespace testing_support;

class ControlViewTestApp : public CWinApp {
 public:
  ControlViewTestApp() : CWinApp("WardvueControlViewTest") {}
} g_app;

constexpr int kViewWidth = 280;
constexpr int kViewHeight = 700;

// A wall that notes which devices were started (on the list's start threads) and starts nothing.
class StartNotingWall : public IDeviceWall {
 public:
  int acquired = 0;
  char windows[kWindowCount] = {};

  CVideoPane* AcquirePane(BOOL) override {
    return acquired < kWindowCount ? reinterpret_cast<CVideoPane*>(&windows[acquired++]) : nullptr;
  }
  CVideoPane* GetPane(int index) override { return reinterpret_cast<CVideoPane*>(&windows[index]); }
  int PanesPerPage() override { return 4; }
  void DeselectAll() override {}
  void SelectPane(CVideoPane*) override {}
  void ShowPage(int) override {}
  int StartVideo(CVideoPane*, _stDEVINFO* device) override {
    std::lock_guard<std::mutex> guard(lock_);
    started_.push_back(device->alias);
    return 0;
  }
  // The started devices in name order.
  std::vector<std::string> Started() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> names = started_;
    std::sort(names.begin(), names.end());
    return names;
  }
  void StopVideo(CVideoPane*) override {}
  BOOL IsPlaying(CVideoPane*) override { return FALSE; }
  void ClearPlaying(CVideoPane*) override {}
  int GetState(CVideoPane*) override { return 0; }
  int GetChannel(CVideoPane*) override { return 0; }
  void SetAlarming(CVideoPane*, int) override {}
  void SetCaption(CVideoPane*, const char*) override {}
  void SetAccountText(CVideoPane*, const char*) override {}
  void ClearRecordMarks(int) override {}
  void RepaintView() override {}
  void EndDrag() override {}
  void ApplyStretchSetting() override {}

 private:
  std::mutex lock_;
  std::vector<std::string> started_;
};

std::string Device(const std::string& alias, const std::string& groups) {
  return "dev_series=66,dev_alias=" + alias + ",ip_domain=127.0.0.1,port=81,account=admin,passw=secret,"
         "sch_alarm=0,sch_record=0,dev_passw=,dev_id=,tel=,video_para=,group=" + groups + ",planrec=,alarmtime=,";
}

// The window's rectangle in its parent's client coordinates.
CRect InParent(CWnd* window) {
  CRect rect;
  window->GetWindowRect(&rect);
  ::MapWindowPoints(nullptr, ::GetParent(window->m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool Shown(CWnd* window) { return window->GetSafeHwnd() && (window->GetStyle() & WS_VISIBLE); }

// Watches the menus the thread tracks: what a menu holds and whom it reports to when it opens,
// where it shows, and the keys the operator then presses in it (posted once it waits for
// input). A menu that never waits is closed after the usual wait, so a test cannot hang.
class MenuWatcher {
 public:
  explicit MenuWatcher(std::vector<UINT> keys) : keys_(std::move(keys)) {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &MenuWatcher::Hook, nullptr, GetCurrentThreadId());
    timer_ = SetTimer(nullptr, 0, kWindowWaitMs, &MenuWatcher::GiveUp);
  }
  ~MenuWatcher() {
    KillTimer(nullptr, timer_);
    if (hook_) UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  bool Hooked() const { return hook_ != nullptr; }

  int opened = 0;
  HWND owner = nullptr;
  std::vector<UINT> ids;
  std::vector<std::string> labels;
  UINT defaultId = 0;
  CRect shown;

 private:
  static void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && current_) {
      if (call->message == WM_INITMENUPOPUP) current_->Opened(call->hwnd, reinterpret_cast<HMENU>(call->wParam));
      if (call->message == WM_ENTERIDLE && call->wParam == MSGF_MENU) current_->Waiting(reinterpret_cast<HWND>(call->lParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  void Opened(HWND window, HMENU menu) {
    ++opened;
    owner = window;
    CMenu* popup = CMenu::FromHandle(menu);
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
      CString label;
      popup->GetMenuString(i, label, MF_BYPOSITION);
      ids.push_back(popup->GetMenuItemID(i));
      labels.push_back(label.Str());
    }
    defaultId = GetMenuDefaultItem(menu, FALSE, 0);
  }
  void Waiting(HWND menuWindow) {
    if (keysSent_) return;
    keysSent_ = true;
    if (!menuWindow) menuWindow = FindWindowW(L"#32768", nullptr);
    GetWindowRect(menuWindow, &shown);
    for (UINT key : keys_) PostMessageW(menuWindow, WM_KEYDOWN, key, 0);
  }

  static MenuWatcher* current_;
  std::vector<UINT> keys_;
  bool keysSent_ = false;
  HHOOK hook_ = nullptr;
  UINT_PTR timer_ = 0;
};
MenuWatcher* MenuWatcher::current_ = nullptr;

class ControlViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store_.Made());
    g_appDir = store_.Dir().Path().c_str();
    g_language.SetPrefix('#');
    g_language.Load(g_appDir, "LangWard.ini", IDR_BUILTIN_LANGUAGE, 2);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", store_.Dir().File("boxes.txt").c_str());
    ASSERT_EQ(CPublicSet::SaveToDb("dock", Device("dock", "B:").c_str(), DeviceDbPath()), 1);
    ASSERT_EQ(CPublicSet::SaveToDb("gate", Device("gate", "A:").c_str(), DeviceDbPath()), 1);
    ASSERT_EQ(CPublicSet::SaveToDb("yard", Device("yard", "A:B:").c_str(), DeviceDbPath()), 1);
    SetDeviceWall(&wall_);
    ASSERT_TRUE(host_.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "control host", WS_POPUP | WS_VISIBLE, 0, 0, kViewWidth,
                               kViewHeight, nullptr, nullptr));
    MakeView();
  }
  void TearDown() override {
    host_.DestroyWindow();  // the view deletes itself with its window
    SetDeviceWall(nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
  }

  void MakeView() {
    if (view_) view_->DestroyWindow();
    view_ = new CMyControlView;
    ASSERT_TRUE(view_->Create(nullptr, "control", WS_CHILD | WS_VISIBLE, CRect(0, 0, kViewWidth, kViewHeight),
                              &host_, AFX_IDW_PANE_FIRST));
    PumpPending();
  }

  // The operator's click on a tab where it is drawn.
  void ClickTab(int index) {
    const RECT tab = view_->TabRect(index);
    const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    view_->SendMessage(WM_MOUSEMOVE, 0, at);
    view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    PumpPending();
  }
  int FindListRow(const char* name) {
    for (int row = 0; row < view_->NameList().GetItemCount(); ++row)
      if (view_->NameList().GetItemText(row, 1) == name) return row;
    return -1;
  }
  std::string ListRows() {
    std::string rows;
    for (int row = 0; row < view_->NameList().GetItemCount(); ++row)
      rows += view_->NameList().GetItemText(row, 0).Str() + " " + view_->NameList().GetItemText(row, 1).Str() + ";";
    return rows;
  }
  void SelectListRow(int row) {
    view_->NameList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    view_->NameList().SetSelectionMark(row);
  }
  void DoubleClickList() {
    NMHDR notice{view_->NameList().m_hWnd, IDC_NAME_LIST, NM_DBLCLK};
    view_->SendMessage(WM_NOTIFY, IDC_NAME_LIST, reinterpret_cast<LPARAM>(&notice));
  }

  // A press on the device bar's button, on its arrow or on the button itself; sent, so a menu
  // it opens is tracked before the press returns.
  CRect DeviceButton(UINT command) {
    CRect button;
    view_->DeviceToolBar().SendMessage(TB_GETRECT, command, reinterpret_cast<LPARAM>(&button));
    return button;
  }
  void PressDeviceButton(UINT command, bool onArrow) {
    const CRect button = DeviceButton(command);
    const LPARAM at = MAKELPARAM(onArrow ? button.right - 3 : button.left + 4, button.CenterPoint().y);
    view_->DeviceToolBar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    view_->DeviceToolBar().SendMessage(WM_LBUTTONUP, 0, at);
    PumpPending();
  }
  std::string Boxes() { return ReadFileBytes(store_.Dir().File("boxes.txt")); }

  RecordFolder store_;
  EmptyScheduleTables tables_;
  StartNotingWall wall_;
  CWnd host_;
  CMyControlView* view_ = nullptr;
};

TEST_F(ControlViewTest, EachTabStacksTheTabsAndShowsOnlyItsContentAndToolBar) {
  EXPECT_EQ(view_->GetCurrentTab(), 0);
  EXPECT_EQ(view_->GetListKind(), 0);
  CWnd* list = &view_->NameList();
  CWnd* panes[] = {view_->DeviceListPane(), view_->VideoSettingsPane(), view_->PtzPane(), list, list, list};
  CToolBar* bars[] = {&view_->DeviceToolBar(), nullptr, nullptr, &view_->GroupToolBar(), &view_->ScheduleToolBar(),
                      &view_->ScheduleToolBar()};
  CWnd* all[] = {view_->DeviceListPane(), view_->VideoSettingsPane(), view_->PtzPane(), list,
                 &view_->DeviceToolBar(), &view_->GroupToolBar(), &view_->ScheduleToolBar()};
  // Without a main frame the view counts as fitted to the work area: the contents move up 12
  // and the tabs after the selected one sit 15 lower.
  const int below = kViewHeight + 15 - 268;
  const int listPaneHeight = kViewHeight - 320;
  for (int tab : {5, 0, 2, 1, 3, 4}) {
    SCOPED_TRACE(tab);
    ClickTab(tab);
    ASSERT_EQ(view_->GetCurrentTab(), tab);
    for (int i = 0; i < CMyControlView::kTabCount; ++i) {
      EXPECT_EQ(view_->TabRect(i).top, 103 + 25 * i + (i > tab ? below : 0)) << i;
      EXPECT_EQ(view_->TabRect(i).bottom - view_->TabRect(i).top, 22);
    }
    const int top = 140 + 25 * tab - 12;
    for (CWnd* window : all) EXPECT_EQ(Shown(window), window == panes[tab] || window == bars[tab]);
    EXPECT_EQ(InParent(panes[tab]).TopLeft(), CPoint(5, top));
    if (bars[tab]) {
      EXPECT_EQ(InParent(bars[tab]).TopLeft(), CPoint(5, top + listPaneHeight));
    }
  }
  EXPECT_EQ(InParent(view_->DeviceListPane()).Size(), CSize(kViewWidth - 15, listPaneHeight));
  EXPECT_EQ(view_->GetListKind(), 4);
}

TEST_F(ControlViewTest, NameListsShowGroupsOnceAndADoubleClickStartsOnlyThatGroup) {
  ClickTab(CMyControlView::kGroupsTab);
  EXPECT_EQ(view_->GetListKind(), 3);
  EXPECT_EQ(ListRows(), "1 B;2 A;");  // dock, gate, yard in name order; yard's A and B met before

  SelectListRow(FindListRow("A"));
  DoubleClickList();
  EXPECT_EQ(wall_.acquired, 2);
  EXPECT_TRUE(WaitFor([&] { return wall_.Started().size() == 2; }));
  EXPECT_EQ(wall_.Started(), (std::vector<std::string>{"gate", "yard"}));

  // A schedule row starts nothing.
  CSchTime period;
  period.SetTimes(1, 0, 0, 2, 0, 0);
  ASSERT_EQ(CPublicSet::InsertSchData("night", period.AsDouble(), 0), 1);
  ClickTab(CMyControlView::kRecordSchedulesTab);
  EXPECT_EQ(ListRows(), "1 night;");
  SelectListRow(0);
  const int acquired = wall_.acquired;
  DoubleClickList();
  EXPECT_EQ(wall_.acquired, acquired);
}

TEST_F(ControlViewTest, DeletingARecordScheduleKeepsTheAlarmRecordsOfTheSameName) {
  CSchTime period;
  period.SetTimes(1, 0, 0, 2, 0, 0);
  const std::string plan = std::string(" m_time_plan=") + period.ToStoredText().Str() + ",";
  for (const char* type : {"0", "1", "0"})
    ASSERT_EQ(CPublicSet::InsertDb("night", (std::string("m_type=") + type + ",dev_alias=night," + plan).c_str(),
                                   ScheduleDbPath()), 1);
  ASSERT_EQ(CPublicSet::InsertDb("day", ("m_type=0,dev_alias=day," + plan).c_str(), ScheduleDbPath()), 1);
  ASSERT_EQ(CPublicSet::InsertSchData("night", period.AsDouble(), 0), 1);
  ASSERT_EQ(CPublicSet::InsertSchData("day", period.AsDouble(), 0), 1);
  ASSERT_EQ(CPublicSet::InsertSchData("night", period.AsDouble(), 1), 1);

  ClickTab(CMyControlView::kRecordSchedulesTab);
  ASSERT_EQ(ListRows(), "1 night;2 day;");
  // A file that refuses the write keeps the schedule whole, still listed, and a box names it.
  const std::string before = ReadFileBytes(ScheduleDbPath().Str());
  ASSERT_TRUE(RecordFolder::BlockWrites(ScheduleDbPath()));
  SelectListRow(0);
  view_->SendMessage(WM_COMMAND, ID_TOOL_SCHEDULE_DELETE, 0);
  RecordFolder::UnblockWrites(ScheduleDbPath());
  EXPECT_EQ(ListRows(), "1 night;2 day;");
  EXPECT_EQ(ReadFileBytes(ScheduleDbPath().Str()), before);
  EXPECT_NE(Boxes().find("\r\nnight"), std::string::npos) << Boxes();

  SelectListRow(0);
  view_->SendMessage(WM_COMMAND, ID_TOOL_SCHEDULE_DELETE, 0);
  EXPECT_EQ(ListRows(), "1 day;");
  std::vector<std::string> left;
  for (int n = 0; n <= CPublicSet::GetDbCount("night", ScheduleDbPath()); ++n)
    if (const char* value = CPublicSet::GetValueIndex("night", n, ScheduleDbPath())) left.push_back(value);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].rfind("m_type=1,", 0), 0u);
  EXPECT_NE(CPublicSet::GetValueIndex("day", 1, ScheduleDbPath()), nullptr);
  CString name;
  ASSERT_TRUE(CPublicSet::GetSchName(name, 0, 1));
  EXPECT_EQ(name, "night") << "the alarm schedule of the name stays";

  ClickTab(CMyControlView::kAlarmSchedulesTab);
  EXPECT_EQ(ListRows(), "1 night;");
}

TEST_F(ControlViewTest, ThePanesRegisterAndTheSettingsPaneFollowsThePtzPanesWindow) {
  EXPECT_EQ(DeviceListPaneLink(), view_->DeviceListPane());
  EXPECT_EQ(PtzPaneLink(), view_->PtzPane());
  auto* window = reinterpret_cast<CVideoPane*>(&wall_.windows[3]);
  SendToPtzPane(UM_SELECT_PANE, 3, reinterpret_cast<LPARAM>(window));
  EXPECT_EQ(view_->PtzPane()->GetCurrentPane(), window);
  EXPECT_EQ(view_->VideoSettingsPane()->GetCurrentWindow(), window);
  g_ptzPanelActive = 0;
  SendToPtzPane(UM_PANEL_ACTIVATED, 0, 0);
  EXPECT_EQ(g_ptzPanelActive, 1);

  // The device bar's modify command reaches the device list, which asks for a device first.
  view_->SendMessage(WM_COMMAND, ID_TOOL_MODIFY_DEVICE, 0);
  EXPECT_NE(ReadFileBytes(store_.Dir().File("boxes.txt")).find("Please select a device from list."), std::string::npos);
}

// Each button with a menu has an arrow of its own; the menu holds the button's own command first.
TEST_F(ControlViewTest, TheDeviceButtonsWithAMenuHaveAnArrowAndTheMenuStartsWithTheButtonsCommand) {
  struct Case {
    UINT button;
    std::vector<UINT> menu;  // empty: no arrow, no menu
  } const cases[] = {
      {ID_TOOL_ADD_DEVICE, {}},
      {ID_TOOL_SEARCH_DEVICES, {}},
      {ID_TOOL_MODIFY_DEVICE, {32810, 32811, ID_TOOL_GROUP_DIALOG}},
      {ID_TOOL_DELETE_DEVICES, {120, 32809}},
      {ID_TOOL_START_DEVICES, {119, 32806, ID_TOOL_GROUP_CYCLE}},
      {ID_TOOL_STOP_DEVICES, {121, 32807}},
      {ID_TOOL_RECORD_PAGE, {32821, 32822}},  // on no bar
      {ID_TOOL_GROUP_DIALOG, {}},
  };
  CToolBar& bar = view_->DeviceToolBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const UINT menuId = CMyControlView::DropDownMenuFor(c.button);
    ASSERT_EQ(menuId != 0, !c.menu.empty());
    const int index = bar.CommandToIndex(c.button);
    if (index >= 0) {
      EXPECT_EQ((bar.GetButtonStyle(index) & TBSTYLE_DROPDOWN) != 0, !c.menu.empty());
    }
    if (!menuId) continue;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(menuId));
    std::vector<UINT> ids;
    for (int i = 0; i < menu.GetSubMenu(0)->GetMenuItemCount(); ++i) ids.push_back(menu.GetSubMenu(0)->GetMenuItemID(i));
    EXPECT_EQ(ids, c.menu);
  }
  // The arrows widen the bar; every button stays inside it.
  CRect client;
  bar.GetClientRect(&client);
  EXPECT_GE(client.right, DeviceButton(ID_TOOL_STOP_DEVICES).right);
}

// The frame offers the bars' buttons along its own route, which never reaches this view: the
// buttons stay usable because the view carries them out.
TEST_F(ControlViewTest, TheFramesIdleUpdateLeavesTheButtonsTheViewCarriesOutEnabled) {
  CFrameWnd frame;  // carries out none of the bars' commands
  for (CToolBar* bar : {&view_->DeviceToolBar(), &view_->GroupToolBar(), &view_->ScheduleToolBar()}) {
    bar->OnUpdateCmdUI(&frame, TRUE);
    for (int i = 0; i < bar->GetCount(); ++i) {
      const UINT id = bar->GetItemID(i);
      if (id != ID_SEPARATOR) EXPECT_TRUE(bar->SendMessage(TB_ISBUTTONENABLED, id, 0)) << id;
    }
  }
}

TEST_F(ControlViewTest, AnArrowOpensItsMenuBelowTheButtonWithTheTranslatedButtonsCommandAsDefault) {
  struct Case {
    UINT button;
    UINT first;
    const char* label;
  } const cases[] = {
      {ID_TOOL_DELETE_DEVICES, 120, "Delete selected device"},
      {ID_TOOL_MODIFY_DEVICE, 32810, "Modify selected device..."},
      {ID_TOOL_START_DEVICES, 119, "Start selected device"},
      {ID_TOOL_STOP_DEVICES, 121, "Stop video on selected device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    MenuWatcher watcher({VK_ESCAPE});
    ASSERT_TRUE(watcher.Hooked());
    PressDeviceButton(c.button, true);
    ASSERT_EQ(watcher.opened, 1);
    EXPECT_EQ(watcher.owner, view_->m_hWnd);
    ASSERT_FALSE(watcher.ids.empty());
    EXPECT_EQ(watcher.ids[0], c.first);
    EXPECT_EQ(watcher.defaultId, c.first);
    EXPECT_EQ(watcher.labels[0], c.label);
    CRect button = DeviceButton(c.button);
    view_->DeviceToolBar().ClientToScreen(&button);
    EXPECT_EQ(watcher.shown.TopLeft(), CPoint(button.left, button.bottom));
  }
  EXPECT_EQ(Boxes(), "") << "closing a menu runs nothing";

  // The button itself runs its command and opens no menu.
  MenuWatcher watcher({VK_ESCAPE});
  PressDeviceButton(ID_TOOL_START_DEVICES, false);
  EXPECT_EQ(watcher.opened, 0);
  EXPECT_NE(Boxes().find("Please select a device from list."), std::string::npos);
}

TEST_F(ControlViewTest, ACommandChosenFromAnArrowsMenuReachesTheDeviceList) {
  MenuWatcher watcher({VK_DOWN, VK_DOWN, VK_RETURN});  // the second item: start all devices
  PressDeviceButton(ID_TOOL_START_DEVICES, true);
  ASSERT_EQ(watcher.opened, 1);
  EXPECT_TRUE(WaitFor([&] { return wall_.Started().size() == 3; }));
  EXPECT_EQ(wall_.Started(), (std::vector<std::string>{"dock", "gate", "yard"}));
}

// A flat colour as "Logo.jpg" replaces the built-in picture (dark blue where no shape is).
TEST_F(ControlViewTest, TheLogoComesFromLogoJpgElseFromTheBuiltInPicture) {
  struct Case {
    const char* name;
    bool file;
    uint32_t expected;
  } const cases[] = {{"built-in", false, 0x114A64}, {"Logo.jpg", true, 0x30A050}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.file) {
      RgbPicture green{250, 65, {}};
      for (int i = 0; i < 250 * 65; ++i) green.rgb.insert(green.rgb.end(), {0x30, 0xA0, 0x50});
      const std::vector<uint8_t> jpeg = EncodeJpeg(green, 95);
      ASSERT_TRUE(WriteFileBytes(store_.Dir().File("Logo.jpg"), std::string(jpeg.begin(), jpeg.end())));
      MakeView();
    }
    ASSERT_FALSE(view_->Logo().IsEmpty());
    // The logo stands at (10, 5)-(260, 70); the background around it stays.
    EXPECT_TRUE(WaitFor([&] {
      view_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      const Capture shot = CaptureWindow(view_->m_hWnd);
      return shot.width == kViewWidth && LooksLike(shot.MeanOf(100, 12, 120, 16), c.expected);
    })) << std::hex << CaptureWindow(view_->m_hWnd).MeanOf(100, 12, 120, 16);
  }
}

}  // namespace
