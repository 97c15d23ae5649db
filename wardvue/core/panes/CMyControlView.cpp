/*
 * Builds and lays out a view with a stack of tabs, the content window of the selected tab and that
 * tab's tool bar. InitUI creates the windows and selects the device list; later DoMsgId receives a
 * tab's id and passes it to SelectTab, which stores it in m_currentTab and calls LayOut. LayOut
 * derives the positions from m_currentTab, and OnSize runs it again for a new size. The groups and
 * schedule tabs share one list control, whose columns and rows are replaced when one of them is
 * selected.
 */
#include "panes/CMyControlView.h"

#include <algorithm>

#include "app/AppGlobals.h"
#include "devices/list/CDeviceListPane.h"
#include "frame/CMainFrame.h"
#include "language/CLanguage.h"
#include "mfc/gdi/CBitmap.h"
#include "mfc/gdi/CClientDC.h"
#include "panelkit/skin/CButtonRect.h"
#include "panes/ptz/CPtzPane.h"
#include "panes/videosettings/CVideoSettingsDialog.h"
#include "panes/PaneLinks.h"
#include "res/resource.h"
#include "thread/LateThreadReport.h"

namespace {

constexpr COLORREF kTabTextColour = 0xFFFFFF;
constexpr COLORREF kToolTransparent = RGB(255, 255, 255);
constexpr int kToolImageSize = 18;

struct TabSetUp {
  const char* captionKey;
  UINT bitmap;
};

// The position in this table is the tab's index, which is also the id of its button and what
// SelectTab takes, so a row must stand where its tab constant points.
constexpr TabSetUp kTabs[CMyControlView::kTabCount] = {
    {"#0005", IDB_TAB_DEVICE_LIST},      {"#0004", IDB_TAB_VIDEO_SETTINGS},
    {"#0363", IDB_TAB_PTZ},              {"#0364", IDB_TAB_GROUPS},
    {"#0332", IDB_TAB_RECORD_SCHEDULES}, {"#0229", IDB_TAB_ALARM_SCHEDULES},
};

struct ToolBarSetUp {
  UINT resource;
  UINT images;
  UINT disabledImages;
  int width;
};

// TabToolBar picks a bar by its position here: devices, groups, then the one bar that both
// schedule tabs share.
constexpr ToolBarSetUp kToolBars[3] = {
    {IDR_DEVICE_TOOLBAR, IDB_DEVICE_TOOLS, IDB_DEVICE_TOOLS_DISABLED, 165},
    {IDR_GROUP_TOOLBAR, IDB_GROUP_TOOLS, IDB_GROUP_TOOLS_DISABLED, 90},
    {IDR_SCHEDULE_TOOLBAR, IDB_SCHEDULE_TOOLS, IDB_SCHEDULE_TOOLS_DISABLED, 90},
};
constexpr int kToolBarHeight = 28;

struct DropDown {
  UINT button;
  UINT menu;
};

constexpr DropDown kDropDowns[] = {
    {ID_TOOL_DELETE_DEVICES, IDR_DELETE_DROP_MENU}, {ID_TOOL_MODIFY_DEVICE, IDR_MODIFY_DROP_MENU},
    {ID_TOOL_START_DEVICES, IDR_START_DROP_MENU},   {ID_TOOL_STOP_DEVICES, IDR_STOP_DROP_MENU},
    {ID_TOOL_RECORD_PAGE, IDR_SCHEDULE_DROP_MENU},
};

// The width the bar's buttons take (arrows included).
int ButtonsWidth(CToolBar& bar) {
  const int count = bar.GetCount();
  if (count <= 0) return 0;
  CRect last;
  bar.GetItemRect(count - 1, &last);
  // The last button's right edge includes the separators and arrows before it, so it serves as the
  // width of the whole row.
  return last.right;
}

// Tab layout: the tabs stack from y 103 in steps of 25, each 22 high; the content of the tab
// selected begins 37 below its tab's top.
constexpr int kFirstTabTop = 103;
constexpr int kTabStep = 25;
constexpr int kTabHeight = 22;
constexpr int kTabInset = 30;
constexpr int kContentLeft = 5;
// Top of the lists until LayOut first moves them. It equals the content top of tab 5 without the
// work area correction: 140 + 25 * 5 = 265.
constexpr int kListTop = 265;

bool FileExists(const CString& path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool MakeImageList(CImageList& list, UINT bitmapId) {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(bitmapId)) return false;
  if (!list.Create(kToolImageSize, kToolImageSize, ILC_COLOR24 | ILC_MASK, 0, 8)) return false;
  // Add cuts the bitmap into images 18 wide and builds the mask from its white pixels. It returns
  // the index of the first new image, or -1 on failure.
  return list.Add(&bitmap, kToolTransparent) >= 0;
}

}  // namespace

IMPLEMENT_DYNCREATE(CMyControlView, CNewView)

BEGIN_MESSAGE_MAP(CMyControlView, CNewView)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_SIZE()
  ON_NOTIFY(NM_DBLCLK, IDC_NAME_LIST, &CMyControlView::OnListDoubleClick)
  ON_COMMAND(ID_TOOL_ADD_DEVICE, &CMyControlView::OnAddDevice)
  ON_COMMAND(ID_TOOL_SEARCH_DEVICES, &CMyControlView::OnSearchDevices)
  ON_COMMAND(ID_TOOL_MODIFY_DEVICE, &CMyControlView::OnModifyDevice)
  ON_COMMAND(ID_TOOL_DELETE_DEVICES, &CMyControlView::OnDeleteDevices)
  ON_COMMAND(ID_TOOL_START_DEVICES, &CMyControlView::OnStartDevices)
  ON_COMMAND(ID_TOOL_STOP_DEVICES, &CMyControlView::OnStopDevices)
  ON_COMMAND(ID_TOOL_GROUP_DIALOG, &CMyControlView::OnGroupDialog)
  ON_COMMAND(ID_TOOL_GROUP_CYCLE, &CMyControlView::OnGroupCycle)
  ON_COMMAND(ID_TOOL_STOP_ALL, &CMyControlView::OnStopAll)
  ON_COMMAND(ID_TOOL_SCHEDULE_MANAGER, &CMyControlView::OnScheduleManager)
  ON_COMMAND(ID_TOOL_SCHEDULE_EDIT, &CMyControlView::OnEditSchedule)
  ON_COMMAND(ID_TOOL_SCHEDULE_DELETE, &CMyControlView::OnDeleteSchedules)
  ON_NOTIFY(TBN_DROPDOWN, IDC_CONTROL_TOOLBAR, &CMyControlView::OnToolBarDropDown)
  ON_COMMAND(ID_DROP_DELETE_SELECTED, &CMyControlView::OnDeleteDevices)
  ON_COMMAND(ID_DROP_DELETE_ALL, &CMyControlView::OnDeleteAllDevices)
  ON_COMMAND(ID_DROP_MODIFY_SELECTED, &CMyControlView::OnModifyDevice)
  ON_COMMAND(ID_DROP_RENAME_DEVICE, &CMyControlView::OnRenameDevice)
  ON_COMMAND(ID_DROP_START_SELECTED, &CMyControlView::OnStartDevices)
  ON_COMMAND(ID_DROP_START_ALL, &CMyControlView::OnStartAllDevices)
  ON_COMMAND(ID_DROP_STOP_SELECTED, &CMyControlView::OnStopDevices)
  ON_COMMAND(ID_DROP_STOP_ALL, &CMyControlView::OnStopAllVideo)
  ON_COMMAND(ID_DROP_EDIT_SCHEDULE, &CMyControlView::OnEditSchedule)
  ON_COMMAND(ID_DROP_DELETE_SCHEDULE, &CMyControlView::OnDeleteSchedules)
END_MESSAGE_MAP()

CMyControlView::CMyControlView() { m_nBkBitmap = IDB_VIEW_BACKGROUND; }

CMyControlView::~CMyControlView() {
  // The panes unregister themselves as they go; the bars and lists are destroyed with their
  // windows.
  m_logo.Release();
  // A start or stop thread of the device list that did not end still uses the list and its
  // records: the list stays.
  if (wvthread::LateThreadCount() > 0) m_deviceList.release();
}

int CMyControlView::OnCreate(LPCREATESTRUCTA cs) { return CNewView::OnCreate(cs); }

// The order matters: CreateToolBars takes the height of the name list for its placing, and
// SelectTab lays out the windows made before it. m_built is set only after the creating steps, so
// that OnSize does not work on half a view.
void CMyControlView::InitUI() {
  LoadLogo();
  CreateTabs();
  CreateNameList();
  CreateToolBars();
  CreatePanes();
  m_built = true;
  SelectTab(kDeviceListTab);
  // The device list tab does not use the name list, so RefillNameList does nothing until
  // ShowNameListFor sets a kind.
  m_listKind = kNoList;
}

void CMyControlView::LoadLogo() {
  // The file name is appended directly, so g_appDir has to end with a path separator.
  const CString file = g_appDir + "Logo.jpg";
  if (FileExists(file)) {
    m_logo.LoadFromFile(file);
  } else {
    m_logo.LoadFromResource(IDR_LOGO_JPG);
  }
}

void CMyControlView::CreateTabs() {
  CRect client;
  GetClientRect(&client);
  for (int i = 0; i < kTabCount; ++i) {
    // Tab 2, for example, runs from 103 + 25 * 2 = 153 to 175, which leaves 3 free before tab 3 at
    // 178.
    m_tabRects[i] = RECT{kTabInset, kFirstTabTop + kTabStep * i, client.Width() - kTabInset,
                         kFirstTabTop + kTabStep * i + kTabHeight};
    auto* tab = new CButtonRect(m_tabRects[i].left, m_tabRects[i].top, m_tabRects[i].right,
                                m_tabRects[i].bottom, this, static_cast<UINT>(i), kTabTextColour);
    ReplaceButton(i, tab);
    tab->DrawBkTips(kTabs[i].bitmap, g_language.GetText(kTabs[i].captionKey), 1, 1);
  }
}

void CMyControlView::CreateNameList() {
  CRect client;
  GetClientRect(&client);
  // These corners give a width of the client's less 15 (10 + 5) and a height of the client's less
  // 320 (265 + 55), the same size that OnSize sets later; the two must be changed together.
  const CRect area(kContentLeft, kListTop, client.Width() - 10, client.Height() - 55);
  if (!m_nameList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, area, this,
                         IDC_NAME_LIST)) {
    return;
  }
  m_nameList.SetExtendedStyle(m_nameList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

// A bar that cannot be made or loaded ends the set-up: the bars made so far stay without
// images and the later ones are not made; the view works on without them.
void CMyControlView::CreateToolBars() {
  int made = 0;
  for (; made < 3; ++made) {
    CToolBar& bar = m_bars[made];
    if (!bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, CRect(0, 0, 0, 0),
                      IDC_CONTROL_TOOLBAR) ||
        !bar.LoadToolBar(kToolBars[made].resource)) {
      break;
    }
    GiveDropDownArrows(bar);
  }
  // LayOut handles only the first m_barsMade bars, so one that could not be made or loaded is left
  // alone.
  m_barsMade = made;
  if (made < 3) return;
  for (int i = 0; i < 3; ++i) {
    CImageList* lists = m_barImages[i];
    // The hot list comes from the same bitmap as the normal one, so a button keeps its picture
    // under the mouse. A failure leaves only this bar without its lists; the loop goes on with the
    // next.
    if (!MakeImageList(lists[0], kToolBars[i].images) || !MakeImageList(lists[1], kToolBars[i].images) ||
        !MakeImageList(lists[2], kToolBars[i].disabledImages)) {
      continue;
    }
    CToolBarCtrl& control = m_bars[i].GetToolBarCtrl();
    // The control only refers to the image lists and does not destroy them, so they have to live
    // in m_barImages as long as the bar uses them.
    control.SetImageList(&lists[0]);
    control.SetHotImageList(&lists[1]);
    control.SetDisabledImageList(&lists[2]);
  }
  CRect list;
  if (m_nameList.GetSafeHwnd()) m_nameList.GetWindowRect(&list);
  for (int i = 0; i < 3; ++i) {
    // The arrows widen the device bar beyond its usual width; it is never cut.
    const int width = std::max(kToolBars[i].width, ButtonsWidth(m_bars[i]));
    // The position is provisional and the bar stays hidden; LayOut moves it later but keeps the
    // size given here.
    m_bars[i].SetWindowPos(nullptr, kContentLeft, list.Height() + 140, width, kToolBarHeight,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  }
}

void CMyControlView::GiveDropDownArrows(CToolBar& bar) {
  bool any = false;
  for (const DropDown& drop : kDropDowns) {
    // The table covers the buttons of several bars, so a button this bar lacks is passed over.
    const int index = bar.CommandToIndex(drop.button);
    if (index < 0) continue;
    bar.SetButtonStyle(index, TBBS_DROPDOWN);
    any = true;
  }
  // With this style the arrow is a part of its own that sends TBN_DROPDOWN, while the rest of the
  // button still sends its command. Without it a click anywhere on the button would only ask for
  // the menu.
  if (any) bar.GetToolBarCtrl().SetExtendedStyle(bar.GetToolBarCtrl().GetExtendedStyle() | TBSTYLE_EX_DRAWDDARROWS);
}

UINT CMyControlView::DropDownMenuFor(UINT button) {
  for (const DropDown& drop : kDropDowns)
    if (drop.button == button) return drop.menu;
  // No command id or menu: 0 says that the button has no drop-down menu.
  return 0;
}

void CMyControlView::CreatePanes() {
  CRect client;
  GetClientRect(&client);
  m_ptz = std::make_unique<CPtzPane>();
  // A pane whose window could not be made stays in m_ptz without link or callback, which is why
  // later uses test GetSafeHwnd as well as the pointer.
  if (m_ptz->CreatePane(this)) {
    SetPtzPaneLink(m_ptz.get());
    m_ptz->OnWindowChanged([this](CVideoPane* window) { SetVideoSettingsPane(window); });
  }
  m_deviceList = std::make_unique<CDeviceListPane>();
  if (m_deviceList->Create(CDeviceListPane::IDD, this)) {
    // The pane registers itself as the frame's device list once its page is set up.
    m_deviceList->SetWindowPos(nullptr, kContentLeft, kListTop, client.Width() - 15, client.Height() - 320,
                               SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_videoSettings = std::make_unique<CVideoSettingsDialog>();
  // The PTZ pane is handed over as a plain pointer that m_ptz owns, so it has to be created before
  // this line.
  m_videoSettings->SetPtzPane(m_ptz.get());
  m_videoSettings->CreatePane(this);
}

void CMyControlView::OnSize(UINT type, int cx, int cy) {
  CNewView::OnSize(type, cx, cy);
  // WM_SIZE can come while the view is being created, before InitUI has made the windows, and a
  // size of 0 leaves nothing to lay out.
  if (!m_built || cx <= 0 || cy <= 0) return;
  // The tabs and contents follow the view's size (the frame's screen mode changes it).
  for (int i = 0; i < kTabCount; ++i) m_tabRects[i].right = cx - kTabInset;
  if (m_nameList.GetSafeHwnd()) {
    m_nameList.SetWindowPos(nullptr, 0, 0, cx - 15, cy - 320, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  }
  if (m_deviceList && m_deviceList->GetSafeHwnd()) {
    m_deviceList->SetWindowPos(nullptr, 0, 0, cx - 15, cy - 320, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  }
  // Only the right edges of the tabs were changed above; LayOut works out their tops and bottoms
  // and makes the buttons again.
  if (m_currentTab >= 0) LayOut();
}

void CMyControlView::DoMsgId(UINT id) {
  // The tab buttons were given their index as id; an id beyond the tabs is ignored.
  if (id < static_cast<UINT>(kTabCount)) SelectTab(static_cast<int>(id));
}

void CMyControlView::SelectTab(int index) {
  if (index < 0 || index >= kTabCount || index == m_currentTab) return;
  m_currentTab = index;
  // The PTZ pane reports a change of its window to the video settings through the callback set in
  // CreatePanes, so it is asked for either tab.
  if ((index == kPtzTab || index == kVideoSettingsTab) && m_ptz && m_ptz->GetSafeHwnd()) m_ptz->TakeSelectedWindow();
  LayOut();
  // Relies on the tabs that share the name list being the last ones, from kGroupsTab on.
  if (index >= kGroupsTab) ShowNameListFor(index);
}

bool CMyControlView::LimitedToWorkArea() {
  const auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
  // A parent that is not a CMainFrame counts as limited, just like screen mode 0.
  return !frame || frame->ScreenMode() == 0;
}

// For tab 2, whose top is 153, this gives 140 + 50 = 190, or 178 when the view is limited to the
// work area.
int CMyControlView::ContentTop() { return 140 + kTabStep * m_currentTab - (LimitedToWorkArea() ? 12 : 0); }

RECT CMyControlView::TabRect(int index) const {
  return index >= 0 && index < kTabCount ? m_tabRects[index] : RECT{};
}

CWnd* CMyControlView::TabContent(int index) {
  switch (index) {
    case kDeviceListTab: return m_deviceList.get();
    case kVideoSettingsTab: return m_videoSettings.get();
    case kPtzTab: return m_ptz.get();
    default: return &m_nameList;
  }
}

CControlViewToolBar* CMyControlView::TabToolBar(int index) {
  if (index == kDeviceListTab) return &m_bars[0];
  if (index == kGroupsTab) return &m_bars[1];
  if (index == kRecordSchedulesTab || index == kAlarmSchedulesTab) return &m_bars[2];
  return nullptr;
}

void CMyControlView::LayOut() {
  CRect client;
  GetClientRect(&client);
  // With a client height of 700 this is 447 in the limited case, so tab 5 stands at 103 + 125 +
  // 447 = 675 and ends at 697, 3 above the edge. Otherwise it is 432 and the gap is 18.
  const int below = client.Height() + (LimitedToWorkArea() ? 15 : 0) - 268;

  // The tabs up to the selected one stand at the top, the rest at the bottom of the view.
  for (int i = 0; i < kTabCount; ++i) {
    const int shift = i > m_currentTab ? below : 0;
    m_tabRects[i].top = kFirstTabTop + kTabStep * i + shift;
    m_tabRects[i].bottom = m_tabRects[i].top + kTabHeight;
    auto* tab = new CButtonRect(m_tabRects[i].left, m_tabRects[i].top, m_tabRects[i].right, m_tabRects[i].bottom,
                                this, static_cast<UINT>(i), kTabTextColour);
    ReplaceButton(i, tab);
    tab->DrawBkTips(kTabs[i].bitmap, g_language.GetText(kTabs[i].captionKey), 1, 1);
  }

  const int top = ContentTop();
  CRect listPane;
  // GetWindowRect gives screen coordinates, so only the height is used from it.
  if (m_deviceList && m_deviceList->GetSafeHwnd()) m_deviceList->GetWindowRect(&listPane);
  for (int i = 0; i < m_barsMade; ++i) {
    // Each bar is hidden and put below the content first; the selected tab's own bar is shown
    // again further down. The device list's height serves for the name list too, since OnSize
    // gives both the same height.
    m_bars[i].SetWindowPos(nullptr, kContentLeft, top + listPane.Height(), 0, 0,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE | SWP_HIDEWINDOW);
  }

  CWnd* shown = TabContent(m_currentTab);
  CWnd* contents[] = {m_deviceList.get(), m_videoSettings.get(), m_ptz.get(), &m_nameList};
  for (CWnd* content : contents) {
    // The other contents are hidden before the selected one is shown, as they all occupy the same
    // place.
    if (!content || !content->GetSafeHwnd() || content == shown) continue;
    content->ShowWindow(SW_HIDE);
  }
  if (shown && shown->GetSafeHwnd()) {
    // Shown by ShowWindow, not by SetWindowPos's show flag: the panes translate their texts
    // when WM_SHOWWINDOW comes, which only ShowWindow sends.
    shown->SetWindowPos(nullptr, kContentLeft, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    shown->ShowWindow(SW_SHOWNA);
  }
  CControlViewToolBar* bar = TabToolBar(m_currentTab);
  // TabToolBar returns a pointer into m_bars, so the difference is the bar's index. It is checked
  // against m_barsMade because that bar may have no window.
  const int barIndex = bar ? static_cast<int>(bar - m_bars) : -1;
  if (bar && barIndex < m_barsMade) bar->ShowWindow(SW_SHOW);

  // The background under the moved tabs and contents is drawn again.
  const CRect stale(kContentLeft, top - (m_currentTab == kDeviceListTab ? 20 : 12), client.right, client.bottom);
  InvalidateRect(&stale);
}

void CMyControlView::ShowNameListFor(int index) {
  if (!m_nameList.GetSafeHwnd()) return;
  // DeleteColumn fails when no column is left, which ends the loop; the body has nothing to do.
  while (m_nameList.DeleteColumn(0)) {
  }
  m_nameList.InsertColumn(0, g_language.GetText("#0370"), LVCFMT_LEFT, 80);
  m_nameList.InsertColumn(1, g_language.GetText(index == kGroupsTab ? "#0344" : "#0369"), LVCFMT_LEFT, 250);
  // Set before the refill, because RefillNameList takes the kind of rows from it and returns at
  // once for kNoList.
  m_listKind = index;
  RefillNameList();
}

void CMyControlView::RefillNameList() {
  if (m_listKind == kNoList || !m_deviceList || !m_nameList.GetSafeHwnd()) return;
  m_deviceList->FillNameList(&m_nameList, m_listKind);
}

void CMyControlView::SetVideoSettingsPane(CVideoPane* window) {
  // The callback that leads here is set before CreatePanes makes the video settings, so they may
  // not exist yet.
  if (m_videoSettings && m_videoSettings->GetSafeHwnd()) m_videoSettings->SetCurrentWindow(window);
}

void CMyControlView::OnPaint() {
  // The base class paints first, since its background would otherwise cover the logo.
  CNewView::OnPaint();
  if (m_logo.IsEmpty()) return;
  CClientDC dc(this);
  const RECT logo = LogoRect();
  m_logo.Draw(&dc, logo.left, logo.top, logo.right, logo.bottom);
}
