// The main frame made by the client's document template on real windows: the rows and columns
// of its panes, screen mode and full screen, the close path's refusal, question and stops, the
// bottom bar's buttons clicked where they are drawn, the docked panel, the notification icon,
// and the local address the status bar shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordFolder.h"
#include "app/AppGlobals.h"
#include "app/CWardappDoc.h"
#include "app/ClientMessages.h"
#include "frame/CMainFrame.h"
#include "frame/FramePanes.h"
#include "frame/FrameViewLink.h"
#include "frame/LocalAddress.h"
#include "mfc/MfcWindows.h"
#include "panelkit/skin/CButtonRect.h"
#include "panes/PaneLinks.h"
#include "res/resource.h"
#include "settings/SystemSettings.h"
#include "support/ProgramDriver.h"
#include "support/WindowDriver.h"
#include "views/CMyPlayCtrolView.h"
#include "views/CMyTitleView.h"

inline void PrintTo(const CRect& rect, std::ostream* out) {
  *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

namespace {

using namespace testing_support;

class FrameTestApp : public CWinApp {
 public:
  FrameTestApp() : CWinApp("WardvueFrameTest") {}
} g_app;

// A pane of the control view as the frame sees it: a window that notes the messages it gets
// and the calls the frame makes.
class RecordingPanes : public CWnd, public IDeviceListPaneLink, public IPtzPaneLink {
 public:
  std::vector<UINT> messages;
  std::vector<std::string> calls;

  bool Make() { return CreateEx(0, AfxRegisterWndClass(0), "panes", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0) != FALSE; }
  bool Got(UINT message) const { return std::find(messages.begin(), messages.end(), message) != messages.end(); }
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

  HWND GetPaneWindow() const override { return m_hWnd; }
  void StartAllDevices(const char* group) override { calls.push_back(std::string("StartAllDevices:") + group); }
  void StopAll(BOOL ask) override { calls.push_back(ask ? "StopAll:ask" : "StopAll"); }
  void StopAllDevices() override { calls.push_back("StopAllDevices"); }
  _stDEVINFO* FindDevice(const char*) override { return nullptr; }
  _stDEVINFO* FindDeviceByPane(CVideoPane*) override { return nullptr; }
  BOOL CopyDeviceByPane(CVideoPane*, _stDEVINFO*) override { return FALSE; }
  BOOL CopyDeviceByAlias(const char*, _stDEVINFO*) override { return FALSE; }
  void SetLoginHandleByPane(CVideoPane*, std::uint32_t) override {}
  BOOL ExchangeWindow(const char*, CVideoPane*, CVideoPane*) override { return FALSE; }
  int SelectDevice(const char*) override { return 0; }
  BOOL IsDraggingDevice() const override { return FALSE; }
  CString GetDraggedAlias() const override { return CString(); }
  void ClearDragMark() override {}
  BOOL IsPresetSet(CVideoPane*, int) override { return FALSE; }
  void SetPresetFlag(CVideoPane*, int, int) override {}
  void SetCurrentPane(CVideoPane*) override {}
  void SetPresetNumber(int) override {}
  void MoveLeft() override {}
  void MoveUp() override {}
  void MoveRight() override {}
  void MoveDown() override {}
  void StopMove() override {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_USER) messages.push_back(message);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Rectangle of a window in the frame's client coordinates.
CRect InFrame(CWnd* frame, CWnd* window) {
  CRect rect;
  window->GetWindowRect(&rect);
  frame->ScreenToClient(&rect);
  return rect;
}

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

int settingsRuns = 0;
INT_PTR SettingsSaved() {
  ++settingsRuns;
  return IDOK;
}

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(records_.Made());
    g_appDir = records_.Dir().Path().c_str();
    // The built-in English texts (there is no language file in the folder).
    g_language.SetPrefix('#');
    g_language.Load(g_appDir, "LangWard.ini", IDR_BUILTIN_LANGUAGE, 2);
    boxLog_ = records_.Dir().File("boxes.log");
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", boxLog_.c_str());
    const CString dataFolder = g_baseFolder;  // part of the settings
    g_settings = SystemSettings();
    g_baseFolder = dataFolder;
    g_settings.startTime = CTime(2026, 12, 17, 9, 5, 7);
    g_reserve1 = 0;
    InterlockedExchange(&g_startingCount, 0);
    ASSERT_TRUE(panes_.Make());
    if (g_app.GetDocTemplateCount() == 0) {
      g_app.AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CWardappDoc), RUNTIME_CLASS(CMainFrame),
                                                  RUNTIME_CLASS(CVideoViewStandIn)));
    }
    CCommandLineInfo command;
    ASSERT_TRUE(g_app.ProcessShellCommand(command));
    frame_ = dynamic_cast<CMainFrame*>(g_app.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    // The frame's control view registered its own panes: the recording ones stand in for them.
    SetDeviceListPaneLink(&panes_);
    SetPtzPaneLink(&panes_);
    frame_->ShowWindow(SW_SHOW);
    PumpPending();
  }
  void TearDown() override {
    if (g_app.m_pMainWnd) {
      g_settings.CtrlBit = 0;
      InterlockedExchange(&g_startingCount, 0);
      g_app.m_pMainWnd->SendMessage(WM_CLOSE);
    }
    SetDeviceListPaneLink(nullptr);
    SetPtzPaneLink(nullptr);
    panes_.DestroyWindow();
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
    DropQuitMessage();
  }

  CWnd* TitleView() { return frame_->OuterSplitter().GetPane(0, 0); }
  CWnd* BottomView() { return frame_->OuterSplitter().GetPane(2, 0); }
  CWnd* VideoView() { return frame_->InnerSplitter().GetPane(0, 0); }
  CWnd* ControlColumn() { return frame_->InnerSplitter().GetPane(0, 1); }
  CVideoViewStandIn* StandIn() { return dynamic_cast<CVideoViewStandIn*>(VideoView()); }
  std::string Boxes() const { return ReadFileBytes(boxLog_); }

  // The mouse moved onto a drawn button of a view, where the bar drew it, and pressed.
  static void Click(CWnd* view, int x, int y) {
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PumpPending();
  }
  void ClickBottom(int x, int y) { Click(BottomView(), x, y); }
  // The bar places its right-hand buttons once, from the width it was made with: the screen's.
  static int BottomWidth() { return ScreenWidth(); }

  RecordFolder records_;
  std::string boxLog_;
  RecordingPanes panes_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(MainFrameTest, PanesTakeTheirRowsAndColumnsAndTheScreenModeRefitsTheFrame) {
  const int w = ScreenWidth();
  const int h = ScreenHeight();
  ASSERT_NE(dynamic_cast<CMyTitleView*>(TitleView()), nullptr);
  ASSERT_NE(dynamic_cast<CMyPlayCtrolView*>(BottomView()), nullptr);
  ASSERT_NE(StandIn(), nullptr);
  EXPECT_EQ(frame_->GetActiveView(), VideoView());
  EXPECT_FALSE(frame_->GetStyle() & WS_CAPTION);

  // Mode 0: the frame fits the work area (the whole screen here: there is no task bar).
  frame_->ToggleScreenMode();
  EXPECT_EQ(frame_->ScreenMode(), 0);
  CRect placed;
  frame_->GetWindowRect(&placed);
  EXPECT_EQ(placed, CRect(0, 0, w, h));
  EXPECT_FALSE(frame_->StatusBar().IsWindowVisible());
  const CRect title = InFrame(frame_, TitleView());
  const CRect video = InFrame(frame_, VideoView());
  const CRect control = InFrame(frame_, ControlColumn());
  const CRect bottom = InFrame(frame_, BottomView());
  CRect client;
  frame_->GetClientRect(&client);
  EXPECT_EQ(title.top, 0);
  EXPECT_EQ(title.Height(), 20);
  EXPECT_EQ(video.top, title.bottom + 1);
  EXPECT_EQ(video.Height(), h - 80);
  EXPECT_EQ(video.Width(), w - 280);
  EXPECT_EQ(control.left, video.right + 1);
  EXPECT_EQ(control.right, client.right);
  EXPECT_EQ(bottom.top, video.bottom + 1);
  EXPECT_EQ(bottom.bottom, client.bottom);

  // A resize in mode 0 snaps back to the work area.
  frame_->MoveWindow(100, 100, 900, 700);
  PumpPending();
  frame_->GetWindowRect(&placed);
  EXPECT_EQ(placed, CRect(0, 0, w, h));
  EXPECT_EQ(frame_->ScreenMode(), 0);

  // Mode 1: a little beyond the screen on every side.
  frame_->ToggleScreenMode();
  frame_->GetWindowRect(&placed);
  EXPECT_EQ(placed, CRect(-3, -3, w + 7, h + 5));
  EXPECT_EQ(frame_->ScreenMode(), 1);

  // Sizes the frame accepts.
  MINMAXINFO limits = {};
  frame_->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMinTrackSize.x, 800);
  EXPECT_EQ(limits.ptMinTrackSize.y, 600);
  EXPECT_EQ(limits.ptMaxTrackSize.x, w + 20);
  EXPECT_EQ(limits.ptMaxTrackSize.y, h + 100);
}

TEST_F(MainFrameTest, FullScreenGivesTheVideoViewTheFrameAndAnyKeyLeavesIt) {
  const int w = ScreenWidth();
  frame_->ToggleScreenMode();  // mode 0: full screen also covers the whole screen again
  frame_->ToggleFullScreen();
  EXPECT_TRUE(frame_->IsFullScreen());
  EXPECT_EQ(frame_->ScreenMode(), 1);
  EXPECT_EQ(InFrame(frame_, TitleView()).Height(), 0);
  EXPECT_EQ(InFrame(frame_, VideoView()).Width(), w - 5);
  EXPECT_EQ(InFrame(frame_, VideoView()).top, 1);

  MSG key = {VideoView()->m_hWnd, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
  frame_->PreTranslateMessage(&key);
  EXPECT_FALSE(frame_->IsFullScreen());
  EXPECT_EQ(InFrame(frame_, TitleView()).Height(), 20);
  EXPECT_EQ(InFrame(frame_, VideoView()).Width(), w - 280);
}

// The video view zooms one window through the frame it finds registered: the view alone covers
// the screen, and everything goes back, in screen mode 0 too, whose refit must not undo it.
TEST_F(MainFrameTest, TheVideoViewsZoomCoversTheScreenAndGoesBackToTheSavedRectangle) {
  const int w = ScreenWidth();
  const int h = ScreenHeight();
  ASSERT_EQ(FrameViewLink(), static_cast<IFrameViewLink*>(frame_));
  frame_->ToggleScreenMode();  // mode 0: fitted to the work area (the screen here)
  CRect before;
  frame_->GetWindowRect(&before);
  const CRect videoBefore = InFrame(frame_, VideoView());
  const CRect bottomBefore = InFrame(frame_, BottomView());

  FrameViewLink()->ToggleViewFullScreen(VideoView()->m_hWnd);
  PumpPending();
  EXPECT_TRUE(FrameViewLink()->IsViewFullScreen());
  EXPECT_EQ(g_normalFrameRect, before);
  EXPECT_TRUE(frame_->GetExStyle() & WS_EX_TOPMOST);
  EXPECT_EQ(InFrame(frame_, TitleView()).Height(), 0);
  EXPECT_EQ(InFrame(frame_, BottomView()).Height(), 0);
  CRect zoomed;
  VideoView()->GetWindowRect(&zoomed);
  EXPECT_EQ(zoomed.TopLeft(), CPoint(0, 0));  // the view's corner at the screen's
  EXPECT_GE(zoomed.Width(), w);
  EXPECT_GE(zoomed.Height(), h);
  CRect grown;
  frame_->GetWindowRect(&grown);
  EXPECT_EQ(grown.Width(), w + (zoomed.left - grown.left) + 5);

  FrameViewLink()->ToggleViewFullScreen(VideoView()->m_hWnd);
  PumpPending();
  EXPECT_FALSE(FrameViewLink()->IsViewFullScreen());
  CRect after;
  frame_->GetWindowRect(&after);
  EXPECT_EQ(after, before);
  EXPECT_FALSE(frame_->GetExStyle() & WS_EX_TOPMOST);
  EXPECT_EQ(InFrame(frame_, TitleView()).Height(), 20);
  EXPECT_EQ(InFrame(frame_, VideoView()), videoBefore);
  EXPECT_EQ(InFrame(frame_, BottomView()), bottomBefore);
  EXPECT_EQ(frame_->ScreenMode(), 0);

  // A new display mode: the frame at the screen's corner with the screen's size.
  frame_->ToggleScreenMode();
  frame_->MoveWindow(40, 30, 900, 700);
  FrameViewLink()->LayoutAfterDisplayChange();
  PumpPending();
  frame_->GetWindowRect(&after);
  EXPECT_EQ(after, CRect(0, 0, w, h));
  EXPECT_EQ(InFrame(frame_, TitleView()).Height(), 20);
  EXPECT_EQ(InFrame(frame_, VideoView()).Height(), h - 80);
  EXPECT_EQ(InFrame(frame_, VideoView()).Width(), w - 280);
}

TEST_F(MainFrameTest, TitleButtonsFollowTheWidthButAViewShrunkToNothingKeepsThem) {
  auto* title = dynamic_cast<CMyTitleView*>(TitleView());
  ASSERT_NE(title, nullptr);
  title->MoveWindow(0, 0, 600, 20);
  ASSERT_NE(title->m_pButtonRect[3], nullptr);
  EXPECT_TRUE(title->m_pButtonRect[3]->PtInRect({600 - 40, 5}));  // close: W-44 .. W-13
  title->MoveWindow(0, 0, 0, 20);
  ASSERT_NE(title->m_pButtonRect[3], nullptr);
  EXPECT_TRUE(title->m_pButtonRect[3]->PtInRect({600 - 40, 5}));
  title->MoveWindow(0, 0, 500, 20);
  EXPECT_TRUE(title->m_pButtonRect[3]->PtInRect({500 - 40, 5}));
  EXPECT_FALSE(title->m_pButtonRect[3]->PtInRect({600 - 40, 5}));
}

TEST_F(MainFrameTest, ClosingIsRefusedWhileADeviceStartsAndAsksBeforeStoppingEverything) {
  // A device starting: refused with a box, nothing stopped.
  InterlockedExchange(&g_startingCount, 1);
  frame_->SendMessage(WM_CLOSE);
  EXPECT_NE(Boxes().find("Device is starting. Please try again later..."), std::string::npos) << Boxes();
  EXPECT_TRUE(frame_->IsWindowVisible());
  EXPECT_FALSE(panes_.Got(UM_STOP_CRUISE));
  InterlockedExchange(&g_startingCount, 0);

  // The question answered No: still running, but the cruise has stopped.
  g_settings.CtrlBit = CTRL_CONFIRM_EXIT;
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "no");
  frame_->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_NE(Boxes().find("Confirm shutting down this system?"), std::string::npos) << Boxes();
  EXPECT_TRUE(panes_.Got(UM_STOP_CRUISE));
  EXPECT_FALSE(panes_.Called("StopAllDevices"));
  ASSERT_EQ(g_app.m_pMainWnd, frame_);

  // Yes through the title bar's close button: every device stops and the frame is gone.
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "yes");
  CRect title;
  TitleView()->GetClientRect(&title);
  Click(TitleView(), title.Width() - 30, 10);
  EXPECT_TRUE(panes_.Called("StopAllDevices"));
  EXPECT_EQ(g_app.m_pMainWnd, nullptr);
  EXPECT_EQ(FrameViewLink(), nullptr);  // the video view no longer reaches the gone frame
}

TEST_F(MainFrameTest, WindowCountButtonsSetTheWallAndKeepTheCountInReserve1) {
  // No record yet: it is made.
  ClickBottom(BottomWidth() - 195 + 5, 10);
  EXPECT_EQ(StandIn()->m_windowCount, 9);
  char record[64] = {};
  ASSERT_TRUE(CPublicSet::GetDataFromKey("reserve1", record, DeviceParamPath()));
  EXPECT_STREQ(CPublicSet::GetFieldValue("reserve1", record), "9");

  // Bits above the count are kept: 272 with 9 windows stores 265.
  ASSERT_TRUE(CPublicSet::UpdateSetValue("reserve1", "reserve1", "272", DeviceParamPath(), -1));
  g_reserve1 = 272;
  ClickBottom(BottomWidth() - 195 + 5, 10);
  ASSERT_TRUE(CPublicSet::GetDataFromKey("reserve1", record, DeviceParamPath()));
  EXPECT_STREQ(CPublicSet::GetFieldValue("reserve1", record), "265");

  struct Case {
    int left;  // from the right edge
    int count;
  } cases[] = {{279, 4}, {237, 6}, {153, 16}, {111, 36}, {69, 64}};
  for (const Case& c : cases) {
    ClickBottom(BottomWidth() - c.left + 5, 10);
    EXPECT_EQ(StandIn()->m_windowCount, c.count);
    EXPECT_EQ(g_reserve1, 256u + static_cast<unsigned>(c.count));
  }
}

TEST_F(MainFrameTest, BottomBarCommandsReachThePanesTheSettingsAndFullScreen) {
  ClickBottom(285, 10);
  ClickBottom(375, 10);
  EXPECT_TRUE(panes_.Called("StartAllDevices:"));
  EXPECT_TRUE(panes_.Called("StopAll:ask"));

  // Without a settings dialog nothing happens; a saved one applies the stretch setting.
  ClickBottom(465, 10);
  EXPECT_EQ(StandIn()->m_stretchApplied, 0);
  SetSystemSettingsDialogRunner(SettingsSaved);
  ClickBottom(465, 10);
  SetSystemSettingsDialogRunner(nullptr);
  EXPECT_EQ(settingsRuns, 1);
  EXPECT_EQ(StandIn()->m_stretchApplied, 1);

  ClickBottom(BottomWidth() - 321 + 5, 10);
  EXPECT_TRUE(frame_->IsFullScreen());
}

TEST_F(MainFrameTest, HistoryStartsTheRecordPlayerWithTheRecordFolderUnlessItIsOpen) {
  const std::string args = records_.Dir().File("QivPlayer.args");
  // The button looks for any record player window on the desktop, and the record player's own
  // tests open theirs beside this one: wait until none is open.
  const auto noRecordPlayerOpen = [] { return FindWindowA(nullptr, "QivPlayer") == nullptr; };
  // Missing program: said so.
  ASSERT_TRUE(WaitFor(noRecordPlayerOpen, 120000));
  ClickBottom(555, 10);
  EXPECT_NE(Boxes().find("The video player cannot be found."), std::string::npos) << Boxes();

  ASSERT_TRUE(CopyFileA((ThisProgramFolder() + "RecordPlayerStub.exe").c_str(),
                        records_.Dir().File("QivPlayer.exe").c_str(), FALSE));
  strcpy(g_settings.file_path, "C:\\data");
  // A record player window open: nothing starts.
  CWnd player;
  ASSERT_TRUE(player.CreateEx(0, AfxRegisterWndClass(0), "QivPlayer", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  ClickBottom(555, 10);
  player.DestroyWindow();
  ASSERT_TRUE(WaitFor(noRecordPlayerOpen, 120000));
  ClickBottom(555, 10);
  ASSERT_TRUE(WaitFor([&] { return !ReadFileBytes(args).empty(); }, 60000));
  EXPECT_EQ(ReadFileBytes(args), "\"" + records_.Dir().Path() + "QivPlayer.exe\" \"C:\\data\\Record\\\\\"\r\n");
}

TEST_F(MainFrameTest, TheDockedPanelTogglesAndTheTitleMinimisesToTheTrayIcon) {
  ASSERT_NE(frame_->DockPanelWindow(), nullptr);
  EXPECT_EQ(GetDlgCtrlID(frame_->DockPanelWindow()), IDC_DOCK_PANEL);
  EXPECT_FALSE(frame_->IsDockPanelVisible());
  const int middleWidth = InFrame(frame_, &frame_->InnerSplitter()).Width();
  frame_->ToggleDockPanel();
  EXPECT_TRUE(frame_->IsDockPanelVisible());
  EXPECT_EQ(g_ptzPanelActive, 1);
  EXPECT_TRUE(panes_.Got(UM_PANEL_ACTIVATED));
  EXPECT_LT(InFrame(frame_, &frame_->InnerSplitter()).Width(), middleWidth);  // the panel takes its room
  frame_->SendMessage(WM_COMMAND, ID_VIEW_DOCK_PANEL, 0);
  EXPECT_FALSE(frame_->IsDockPanelVisible());
  EXPECT_EQ(g_ptzPanelActive, 0);

  CRect title;
  TitleView()->GetClientRect(&title);
  Click(TitleView(), title.Width() - 110, 10);  // minimise
  EXPECT_FALSE(frame_->IsWindowVisible());
  EXPECT_EQ(frame_->SendMessage(UM_TRAY_NOTIFY, 0, WM_LBUTTONUP), 1);
  EXPECT_TRUE(frame_->IsWindowVisible());
  EXPECT_FALSE(frame_->IsIconic());
}

TEST_F(MainFrameTest, StatusBarShowsTheStartTime) {
  EXPECT_EQ(frame_->StatusBar().GetCount(), 7);
  EXPECT_STREQ(frame_->StatusBar().GetPaneText(3), "Login date: 2026-12-17 09:05:07");
  const CString address = frame_->StatusBar().GetPaneText(2);
  EXPECT_TRUE(address.IsEmpty() || address.Find("Local IP: ") == 0) << static_cast<const char*>(address);
}

INTERFACE_INFO Entry(const char* address, const char* mask, ULONG flags = IFF_UP) {
  INTERFACE_INFO entry = {};
  entry.iiFlags = flags;
  entry.iiAddress.AddressIn.sin_family = AF_INET;
  entry.iiAddress.AddressIn.sin_addr.s_addr = inet_addr(address);
  entry.iiNetmask.AddressIn.sin_family = AF_INET;
  entry.iiNetmask.AddressIn.sin_addr.s_addr = inet_addr(mask);
  return entry;
}

TEST(LocalAddressTest, TheHostsAddressPicksAnUsableInterface) {
  const INTERFACE_INFO entries[] = {Entry("0.0.0.0", "255.0.0.0"), Entry("10.1.2.3", "255.255.255.255"),
                                    Entry("192.168.1.5", "255.255.255.0"), Entry("172.16.0.9", "255.255.0.0", 0),
                                    Entry("172.16.0.8", "255.255.0.0")};
  const std::vector<InterfaceSlot> slots = InterfaceSlots(entries, 5);
  ASSERT_EQ(slots.size(), 3u);  // up to the entry without flags
  EXPECT_TRUE(slots[0].address.IsEmpty());
  EXPECT_TRUE(slots[1].address.IsEmpty());
  EXPECT_STREQ(slots[2].mask, "255.255.255.0");

  struct Case {
    std::vector<CString> host;
    const char* address;
    const char* mask;
  } cases[] = {
      {{"192.168.1.5"}, "192.168.1.5", "255.255.255.0"},
      {{"10.1.2.3", "192.168.1.5"}, "192.168.1.5", "255.255.255.0"},  // a host-only mask is skipped
      {{"0.0.0.0"}, "", ""},                                            // only 0.0.0.0: nothing shown
      {{"172.16.0.8"}, "", ""},                                         // beyond the list's end
  };
  for (const Case& c : cases) {
    CString address = "x";
    CString mask = "x";
    MatchLocalAddress(slots, c.host, address, mask);
    EXPECT_STREQ(address, c.address);
    EXPECT_STREQ(mask, c.mask);
  }
}

}  // namespace
