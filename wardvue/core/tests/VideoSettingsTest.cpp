// The video settings pane on real windows: tab sets by series, and for B-series cameras (the
// fake ones on loopback, through the dispatcher and the B module) the records read from each
// device, Apply reaching the right camera only, and the display word stored in device.db.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "PaneFixtures.h"
#include "mfc/core/TextEdge.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "panes/videosettings/CVideoBPage.h"
#include "panes/videosettings/CVideoDisplayPage.h"
#include "panes/videosettings/CVideoEncodePage.h"
#include "panes/videosettings/CVideoOsdPage.h"
#include "panes/videosettings/CVideoSettingsDialog.h"
#include "panes/ptz/PtzWindowLink.h"
#include "res/panes_ids.h"
#include "settings/SystemSettings.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"
#include "support/WindowDriver.h"

namespace {

using namespace testing_support;

// These pointers are made-up values that stand for two windows of the wall. The hooks below only
// compare them and nothing here dereferences them, so no real CVideoPane is needed.
CVideoPane* const kWindowA = reinterpret_cast<CVideoPane*>(static_cast<uintptr_t>(0xA0));
CVideoPane* const kWindowB = reinterpret_cast<CVideoPane*>(static_cast<uintptr_t>(0xB0));
PtzWindowFacts g_a;
PtzWindowFacts g_b;

// The wall's motion-area switch of each window.
int g_motionA = 0;
int g_motionB = 0;
// A pane other than kWindowA, even a null one, reads g_motionB, and the result is true either way.
bool MotionAreaShown(CVideoPane* pane, int* shown) {
  *shown = pane == kWindowA ? g_motionA : g_motionB;
  return true;
}
// The conditional picks the variable itself, so one assignment writes the chosen window's switch.
void ShowMotionArea(CVideoPane* pane, int shown) { (pane == kWindowA ? g_motionA : g_motionB) = shown; }

// Copies the facts as they stand at the call. A test therefore edits g_a or g_b first and then
// calls SetCurrentWindow or Refresh to have the pane ask again. For an unknown pane the result is
// false and *facts is left as it was.
bool DescribeWindow(CVideoPane* pane, PtzWindowFacts* facts) {
  if (pane == kWindowA) *facts = g_a;
  if (pane == kWindowB) *facts = g_b;
  return pane == kWindowA || pane == kWindowB;
}

// Each request whose text names the control script adds 1, since a true comparison counts as 1.
// The total covers the fake camera's whole request list, so a test compares two totals to see
// whether anything was sent in between.
int ControlRequests(const LiveBCamera& live) {
  int count = 0;
  for (const std::string& request : live.camera.HttpRequests()) {
    count += request.find("camera_control.cgi") != std::string::npos;
  }
  return count;
}

// Describes a playing window that holds a device under the administrator account. The model code
// is left at its default, and tests that need a variant or a plain user set model or account
// afterwards. Tests without a fake camera pass handle 0.
PtzWindowFacts Window(char series, LoginHandle handle, const char* alias) {
  PtzWindowFacts facts;
  facts.series = series;
  facts.account = "admin";
  facts.holdsDevice = true;
  facts.playing = true;
  facts.handle = handle;
  facts.alias = alias;
  return facts;
}

// Gives each test its own data folder, database lock and wall hooks, and puts the globals back
// afterwards. Members are destroyed in reverse order, so pane_ has to stay last: it goes before
// the parent window, the lock and the folder it works with.
class VideoSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDirectoryA(folder_.File("Msg_db").c_str(), nullptr);
    previousBase_ = g_baseFolder;
    // The last character of the path is cut off, so "C:\t\" would become "C:\t". The shortened
    // string is a temporary that ends with this statement, and the CString keeps its own copy.
    g_baseFolder = folder_.Path().substr(0, folder_.Path().size() - 1).c_str();
    // The record classes share this one static pointer. It points into the fixture, so TearDown
    // has to clear it before locks_ goes.
    CPublicSet::m_pdbMutex = &locks_;
    PtzWallHooks hooks;
    hooks.describe = &DescribeWindow;
    hooks.motionAreaShown = &MotionAreaShown;
    hooks.showMotionArea = &ShowMotionArea;
    SetPtzWallHooks(hooks);
    // These globals outlive a test, so they are set afresh here; otherwise a series or switch
    // changed by one test would carry over into the next.
    g_motionA = g_motionB = 0;
    g_a = Window('H', 0, "a");
    g_b = Window('B', 0, "b");
  }
  void TearDown() override {
    // The window goes first, while the hooks, the lock and the base folder it may use are still in
    // place. The check covers a test that stopped before the pane was created.
    if (pane_.m_hWnd) pane_.DestroyWindow();
    SetPtzWallHooks(PtzWallHooks());
    CPublicSet::m_pdbMutex = nullptr;
    g_baseFolder = previousBase_;
  }

  // The pane is shown because IsWindowVisible is true only when a control's ancestors are visible
  // too. On return the device calls begun by choosing the window are done, so controls and records
  // can be read. A failed ASSERT leaves only this helper, not the calling test.
  void OpenPane(CVideoPane* current) {
    ASSERT_TRUE(pane_.CreatePane(&parent_));
    pane_.ShowWindow(SW_SHOW);
    pane_.SetCurrentWindow(current);
    pane_.WaitForDeviceCalls();
  }
  // The page is dereferenced unchecked, so OpenPane must have run first.
  HWND PageItem(CVideoSettingsDialog::Page page, int id) {
    return Item(pane_.GetPage(page)->m_hWnd, id);
  }

  BSeriesFolder folder_;
  CString previousBase_;
  DB_HMUTEX locks_;
  PaneParent parent_;
  CVideoSettingsDialog pane_;
};

TEST_F(VideoSettings, TabSetsFollowTheSeries) {
  OpenPane(kWindowA);
  EXPECT_EQ(3, pane_.GetTabCount()) << "H";
  // The third tab is chosen so that the change to a two-tab set starts from an index that set does
  // not have.
  pane_.SelectTab(2);
  struct Case {
    char series;
    int tabs;
    int currentTab;
  };
  // The rows depend on their order: each one starts from the tab and the set the row before it
  // left. Series 0 gets the same three tabs as H.
  const Case cases[] = {
      {'B', 2, 0},  // from the H set's third tab: back to the first
      {'L', 2, 0}, {'M', 2, 0}, {'Q', 2, 0}, {'C', 2, 0}, {0, 3, 0}, {'H', 3, 0},
  };
  for (const Case& c : cases) {
    g_b.series = c.series;
    pane_.SetCurrentWindow(kWindowB);
    EXPECT_EQ(c.tabs, pane_.GetTabCount()) << c.series;
    EXPECT_EQ(c.currentTab, pane_.GetCurrentTab()) << c.series;
  }
  // Q and B both have two tabs. The second one is chosen under Q, then the same window turns into
  // a B and is refreshed: the index stays 1 while the page behind it becomes B's own.
  g_b.series = 'Q';
  pane_.SetCurrentWindow(kWindowB);
  pane_.SelectTab(1);
  g_b.series = 'B';
  pane_.Refresh();
  EXPECT_EQ(1, pane_.GetCurrentTab());
  EXPECT_EQ(pane_.GetPage(CVideoSettingsDialog::kOsdPage), pane_.GetShownPage())
      << "the B set's second tab is the on-screen page";
  pane_.SelectTab(0);
  EXPECT_EQ(pane_.GetPage(CVideoSettingsDialog::kBPage), pane_.GetShownPage());
  EXPECT_TRUE(IsWindowVisible(pane_.GetPage(CVideoSettingsDialog::kBPage)->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(pane_.GetPage(CVideoSettingsDialog::kOsdPage)->m_hWnd));
  // The two tabs counted here are those left by the B set.
  g_b.series = 'N';
  pane_.Refresh();
  EXPECT_EQ(2, pane_.GetTabCount()) << "an unknown series rebuilds nothing";
}

TEST_F(VideoSettings, ApplyReachesOnlyTheCameraWhoseRecordsThePageShows) {
  LiveBCamera first;
  LiveBCamera second;
  // Only the contrast is set apart, before the camera starts; the second camera's brightness is
  // not touched here. Contrast is thus the value that tells whose records the page shows.
  fakes::CameraSettings settings = second.camera.Settings();
  settings.contrast = 6;
  second.camera.SetSettings(settings);
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(second.Start());
  // The facts replace those from SetUp before the pane opens, because the pane gets its login
  // handle through DescribeWindow.
  g_a = Window('B', first.handle, "a");
  g_b = Window('B', second.handle, "b");

  OpenPane(kWindowA);
  HWND brightness = PageItem(CVideoSettingsDialog::kBPage, IDC_B_BRIGHTNESS);
  EXPECT_EQ(128, SendMessageW(brightness, TBM_GETPOS, 0, 0)) << "the first camera's value";
  HWND contrast = PageItem(CVideoSettingsDialog::kBPage, IDC_B_CONTRAST);
  const LRESULT firstContrast = SendMessageW(contrast, TBM_GETPOS, 0, 0);
  // Taken while the first window is still current, so any later control request to the first
  // camera would raise the count and fail the test.
  const int firstRequests = ControlRequests(first);

  pane_.SetCurrentWindow(kWindowB);
  pane_.WaitForDeviceCalls();
  EXPECT_NE(firstContrast, SendMessageW(contrast, TBM_GETPOS, 0, 0)) << "the second camera's own";
  // TBM_SETPOS moves the slider without a scroll notice to the page, so 77 can reach the camera
  // only if Apply reads the slider.
  SendMessageW(brightness, TBM_SETPOS, TRUE, 77);
  ClickButton(PageItem(CVideoSettingsDialog::kBPage, IDC_PAGE_APPLY));
  pane_.WaitForDeviceCalls();
  // The camera is polled until it holds the new value, and its other settings are checked after
  // that.
  EXPECT_TRUE(WaitUntil([&] { return second.camera.Settings().brightness == 77; }));
  EXPECT_EQ(6, second.camera.Settings().contrast) << "its own contrast went back, not the first's";
  EXPECT_EQ(firstRequests, ControlRequests(first)) << "nothing of the first window's";
  EXPECT_EQ(128, first.camera.Settings().brightness);
}

TEST_F(VideoSettings, SaveStoresTheDisplayWordOfTheWindowItShowed) {
  const std::string path = folder_.File("Msg_db\\device.db");
  // The key "b" is the alias SetUp gave g_b. The record starts with an empty video_para, so the 69
  // read back later can only have come from Save.
  ASSERT_TRUE(CPublicSet::SaveToDb("b", "dev_series=66,dev_alias=b,video_para=,", path.c_str()));
  OpenPane(kWindowB);
  pane_.SelectTab(1);
  HWND osd = pane_.GetPage(CVideoSettingsDialog::kOsdPage)->m_hWnd;
  ClickButton(Item(osd, IDC_OSD_TIME));
  ClickButton(Item(osd, IDC_OSD_ADDRESS));
  ClickButton(Item(osd, IDC_OSD_UPPER_RIGHT));
  ClickButton(Item(pane_.m_hWnd, IDC_VS_SAVE));
  char record[1024] = {};
  ASSERT_TRUE(CPublicSet::GetDataFromKey("b", record, path.c_str()));
  EXPECT_EQ("69", std::string(CPublicSet::GetFieldValue("video_para", record)));

  // An H window has no on-screen page: its Save stores nothing for the B device.
  ClickButton(Item(osd, IDC_OSD_TIME));
  // The click above changed a box on B's page without saving it. Switching to the H window before
  // Save shows that neither this change nor the page's old contents are written to record "b".
  pane_.SetCurrentWindow(kWindowA);
  ClickButton(Item(pane_.m_hWnd, IDC_VS_SAVE));
  ASSERT_TRUE(CPublicSet::GetDataFromKey("b", record, path.c_str()));
  EXPECT_EQ("69", std::string(CPublicSet::GetFieldValue("video_para", record)));
}

TEST_F(VideoSettings, ColourPageFollowsTheAccountAndRestoresTheModelsDefaults) {
  g_a = Window('H', 0, "a");
  g_a.account = "user";
  g_a.model.SetCode("C1F1S2Z3N1P0L0V0");
  OpenPane(kWindowA);
  HWND page = pane_.GetPage(CVideoSettingsDialog::kColourPage)->m_hWnd;
  EXPECT_FALSE(IsWindowEnabled(Item(page, IDC_COLOR_BRIGHTNESS))) << "a user only looks";

  // The answers are used up in order, one for each Restore click: three times yes for the three
  // cases, then no for the last click.
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "yes,yes,yes,no");
  struct Case {
    char series;
    const char* code;
    int values[4];
    int contrastTop;  // variant 3 has contrast 0 to 7
  };
  // The values stand in slider order: brightness, saturation, contrast, hue. In the second row
  // contrast is 0 and its slider ends at 7, while the other rows go up to 255.
  const Case cases[] = {
      {'H', "C1F1S2Z3N1P0L0V0", {120, 150, 140, 255}, 255},
      {'H', "C1F1S3Z3N1P0L0V0", {80, 50, 0, 255}, 7},
      {'C', "C1F1S0Z3N1P0L0V0", {128, 128, 128, 128}, 255},
  };
  for (const Case& c : cases) {
    g_b = Window(c.series, 0, "b");
    g_b.model.SetCode(c.code);
    pane_.SetCurrentWindow(kWindowB);
    ASSERT_TRUE(IsWindowEnabled(Item(page, IDC_PAGE_RESTORE))) << c.code;
    ClickButton(Item(page, IDC_PAGE_RESTORE));
    const int sliders[4] = {IDC_COLOR_BRIGHTNESS, IDC_COLOR_SATURATION, IDC_COLOR_CONTRAST, IDC_COLOR_HUE};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(c.values[i], SendMessageW(Item(page, sliders[i]), TBM_GETPOS, 0, 0)) << c.code << " " << i;
    }
    // Restore has to change the record behind the page as well as the sliders.
    EXPECT_EQ(c.values[2], pane_.Video().contrast) << c.code;
    EXPECT_EQ(c.contrastTop, SendMessageW(Item(page, IDC_COLOR_CONTRAST), TBM_GETRANGEMAX, 0, 0))
        << c.code;
  }
  // "No" leaves the values alone.
  pane_.Video().brightness = 9;
  // The record holds 9 while the slider still stands at 128 from the last case. A refused restore
  // that copied the sliders back would therefore turn the 9 into 128.
  ClickButton(Item(page, IDC_PAGE_RESTORE));
  EXPECT_EQ(9, pane_.Video().brightness);
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
}

TEST_F(VideoSettings, QPageShowsAndTakesEnvironmentResolutionAndQuality) {
  g_b = Window('Q', 0, "q");
  OpenPane(kWindowB);
  tagCFG_ENC_ATTR_S& encoder = pane_.Encoder();
  // The second value, encoderValue2, holds the quality here, and the third, encoderValue3, the
  // environment, where 4 is night.
  encoder.stream0 = {1, 3, 4, 0};  // resolution 1, quality 3, night vision
  pane_.Refresh();
  HWND page = pane_.GetPage(CVideoSettingsDialog::kQPage)->m_hWnd;
  EXPECT_EQ(pane_.GetPage(CVideoSettingsDialog::kQPage), pane_.GetShownPage());
  EXPECT_EQ(1, SendMessageW(Item(page, IDC_Q_RESOLUTION), CB_GETCURSEL, 0, 0));
  EXPECT_EQ(3, SendMessageW(Item(page, IDC_Q_QUALITY), CB_GETCURSEL, 0, 0));
  EXPECT_EQ(BST_CHECKED, SendMessageW(Item(page, IDC_Q_NIGHT), BM_GETCHECK, 0, 0));
  EXPECT_EQ(5, SendMessageW(Item(page, IDC_Q_QUALITY), CB_GETCOUNT, 0, 0));

  // Indoor turns encoderValue3 from 4 into 2 and the first quality item turns encoderValue2 from 3
  // into 0. The resolution is not touched and must stay 1.
  ClickButton(Item(page, IDC_Q_INDOOR));
  SendMessageW(Item(page, IDC_Q_QUALITY), CB_SETCURSEL, 0, 0);
  ClickButton(Item(page, IDC_PAGE_APPLY));
  EXPECT_EQ(2, encoder.stream0.encoderValue3);
  EXPECT_EQ(0, encoder.stream0.encoderValue2);
  EXPECT_EQ(1, encoder.stream0.resolution);
}

// Page 395 offers what the window's model variant has and maps the stored resolution index to
// its item and back; a box left without a choice keeps the loaded value.
TEST_F(VideoSettings, EncoderPageFollowsTheVariantAndKeepsWhatWasNotChosen) {
  auto combo = [&](int id) { return Item(pane_.GetPage(CVideoSettingsDialog::kEncodePage)->m_hWnd, id); };
  // Joins the texts of a box with a semicolon after each, as in "D1;CIF;QCIF;". CB_GETLBTEXT takes
  // no buffer size, so an item has to fit in 31 characters and the terminator.
  auto items = [&](int id) {
    std::string texts;
    for (int i = 0; i < SendMessageW(combo(id), CB_GETCOUNT, 0, 0); ++i) {
      wchar_t text[32] = {};
      SendMessageW(combo(id), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      texts += AfxUtf8(text).Str() + ";";
    }
    return texts;
  };
  // The stored index is not the item's position. In the first row index 0 shows item 2, 320X180,
  // and choosing item 0, 1280X720, stores 6. In the third row that same index 0 stands for
  // 640X480.
  struct Case {
    char series;
    const char* code;
    int storedIndex;
    const char* resolutions;
    int shownItem;
    bool frequencyShown;
    bool bitRateEnabled;
    int firstBitRate;
    int appliedIndex;  // after choosing the first item
  } const cases[] = {
      {'H', "C1F1S3Z3N1P0L0V0", 0, "1280X720;640X360;320X180;", 2, true, true, 512, 6},
      {'H', "C1F1S2Z3N1P0L0V0", 4, "D1;CIF;QCIF;", 1, false, true, 128, 3},
      {'H', "", 2, "640X480;320X240;160X120;", 2, true, true, 128, 0},
      {'C', "C1F1S7Z3N1P0L0V0", 7, "1280X720;640X360;320X180;", 1, false, false, 512, 6},
  };
  OpenPane(kWindowA);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    g_b = Window(c.series, 0, "b");
    g_b.model.SetCode(c.code);
    pane_.SetCurrentWindow(kWindowB);
    tagCFG_ENC_ATTR_S& encoder = pane_.Encoder();
    // The record is filled after the window change and put into the boxes by ShowValues, giving
    // resolution index, bit rate 2048 and frame rate 25.
    encoder.stream0 = {c.storedIndex, 2048, 25, 0};
    encoder.powerFrequency = 60;
    pane_.GetPage(CVideoSettingsDialog::kEncodePage)->ShowValues();
    // The page must be the shown one before the visibility checks below, as a control on a hidden
    // page never counts as visible.
    pane_.SelectTab(1);
    ASSERT_EQ(pane_.GetPage(CVideoSettingsDialog::kEncodePage), pane_.GetShownPage());

    EXPECT_EQ(items(IDC_ENC_RESOLUTION), c.resolutions);
    EXPECT_EQ(SendMessageW(combo(IDC_ENC_RESOLUTION), CB_GETCURSEL, 0, 0), c.shownItem);
    EXPECT_EQ(IsWindowVisible(combo(IDC_ENC_FREQUENCY)) != FALSE, c.frequencyShown);
    EXPECT_EQ(IsWindowEnabled(combo(IDC_ENC_BIT_RATE)) != FALSE, c.bitRateEnabled);
    // Cuts the joined list at its first semicolon, which leaves the first bit rate, such as "512".
    EXPECT_EQ(items(IDC_ENC_BIT_RATE).substr(0, items(IDC_ENC_BIT_RATE).find(';')), std::to_string(c.firstBitRate));
    EXPECT_EQ(GetText(combo(IDC_ENC_BIT_RATE)), "2048");
    EXPECT_EQ(GetText(combo(IDC_ENC_FRAME_RATE)), "25");
    EXPECT_EQ(GetText(combo(IDC_ENC_FREQUENCY)), "60");
    EXPECT_FALSE(IsWindowVisible(combo(IDC_ENC_NIGHT_VISION)));

    // Nothing chosen: the stored index stays; the first item gives the variant's index.
    SendMessageW(combo(IDC_ENC_RESOLUTION), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Each box is judged by itself: "fast" leaves the old bit rate of 2048, while the 12 beside it
    // is still taken.
    SetText(combo(IDC_ENC_BIT_RATE), "fast");
    SetText(combo(IDC_ENC_FRAME_RATE), "12");
    ClickButton(combo(IDC_ENC_APPLY));
    EXPECT_EQ(encoder.stream0.resolution, c.storedIndex);
    EXPECT_EQ(encoder.stream0.encoderValue2, 2048) << "a bit rate that is no number";
    EXPECT_EQ(encoder.stream0.encoderValue3, 12);
    SendMessageW(combo(IDC_ENC_RESOLUTION), CB_SETCURSEL, 0, 0);
    ClickButton(combo(IDC_ENC_APPLY));
    EXPECT_EQ(encoder.stream0.resolution, c.appliedIndex);
  }
}

// Page 396 shows the records and the wall's switch, changes them at once for an administrator
// and hides flip and mirror where the model has none.
TEST_F(VideoSettings, DisplayPageChangesTheRecordsAndTheWallsSwitchForAnAdministrator) {
  g_a.model.SetCode("C1F1S3Z3N1P0L0V0");
  g_motionA = 1;
  OpenPane(kWindowA);
  // The two records are set by hand, and the boxes follow only once ShowValues runs.
  pane_.Video().flip = 1;
  pane_.Encoder().showName = 1;
  CVideoSettingsPage* display = pane_.GetPage(CVideoSettingsDialog::kDisplayPage);
  display->ShowValues();
  auto box = [&](int id) { return Item(display->m_hWnd, id); };
  auto checked = [&](int id) { return SendMessageW(box(id), BM_GETCHECK, 0, 0) == BST_CHECKED; };
  EXPECT_TRUE(checked(IDC_DISPLAY_FLIP));
  EXPECT_FALSE(checked(IDC_DISPLAY_MIRROR));
  EXPECT_FALSE(checked(IDC_DISPLAY_TIME));
  EXPECT_TRUE(checked(IDC_DISPLAY_NAME));
  EXPECT_TRUE(checked(IDC_DISPLAY_MOTION_AREA));

  // No Apply follows: each click writes through at once. Flip goes from 1 to 0, time from 0 to 1,
  // and the wall's switch for window A from 1 to 0.
  ClickButton(box(IDC_DISPLAY_FLIP));
  ClickButton(box(IDC_DISPLAY_TIME));
  ClickButton(box(IDC_DISPLAY_MOTION_AREA));
  EXPECT_EQ(pane_.Video().flip, 0);
  EXPECT_EQ(pane_.Encoder().showTime, 1);
  EXPECT_EQ(g_motionA, 0);
  EXPECT_EQ(g_motionB, 0);

  // The two results are independent: the account decides whether the boxes can be used, the model
  // code whether flip and mirror appear. An empty code still shows them.
  struct Case {
    const char* account;
    const char* code;
    bool enabled;
    bool flipShown;
  } const cases[] = {{"admin", "C1F1S2Z3N1P0L0V0", true, false},
                     {"user", "C1F1S3Z3N1P0L0V0", false, true},
                     {"admin", "", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account + std::string(" ") + c.code);
    g_b = Window('H', 0, "b");
    g_b.account = c.account;
    g_b.model.SetCode(c.code);
    pane_.SetCurrentWindow(kWindowB);
    EXPECT_EQ(IsWindowEnabled(box(IDC_DISPLAY_MOTION_AREA)) != FALSE, c.enabled);
    EXPECT_EQ(IsWindowEnabled(box(IDC_DISPLAY_TIME)) != FALSE, c.enabled);
    // The enabled state is each control's own and can be read on a hidden page; visibility needs
    // the display page, H's third tab, in front.
    pane_.SelectTab(2);
    EXPECT_EQ(IsWindowVisible(box(IDC_DISPLAY_FLIP)) != FALSE, c.flipShown);
    EXPECT_EQ(IsWindowVisible(box(IDC_DISPLAY_MIRROR)) != FALSE, c.flipShown);
  }
}

}  // namespace
