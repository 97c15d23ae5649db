// The PTZ and video settings panes with H-, C- and V-series devices: the dispatcher loads the
// scripted device module under those letters, and the module's call log shows what reached the
// device: the arrows by account, the auto-scan's steps, the restored colours and the encoder's
// resolution.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PaneFixtures.h"
#include "ScriptedModule.h"
#include "app/ClientMessages.h"
#include "mfc/app/CWinApp.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "panes/ptz/CPtzPane.h"
#include "panes/videosettings/CVideoSettingsDialog.h"
#include "panes/ptz/PtzWindowLink.h"
#include "res/panes_ids.h"
#include "support/ProgramDriver.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

namespace {

using namespace testing_support;

class HSeriesPanesApp : public CWinApp {
 public:
  HSeriesPanesApp() : CWinApp("WardvueHSeriesPanesTest") {}
} g_app;

CVideoPane* const kWindow = reinterpret_cast<CVideoPane*>(static_cast<uintptr_t>(0x4810));
PtzWindowFacts g_facts;

bool DescribeWindow(CVideoPane* pane, PtzWindowFacts* facts) {
  if (pane != kWindow) return false;
  *facts = g_facts;
  return true;
}
bool NoMotionArea(CVideoPane*, int* shown) {
  *shown = 0;
  return true;
}
void IgnoreMotionArea(CVideoPane*, int) {}
bool ScanAsked(CVideoPane* pane, unsigned) { return pane == kWindow; }

class HSeriesPanes : public ::testing::Test {
 protected:
  void SetUp() override {
    GetCurrentDirectoryA(MAX_PATH, previous_);
    WriteFileBytes(folder_.File("Yardmap.ini"),
                   "[DeviceType]\r\nDevice_Type=HCV\r\nDevice_H=ScriptedModule.dll\r\nDevice_C=ScriptedModule.dll\r\n"
                   "Device_V=ScriptedModule.dll\r\n");
    SetCurrentDirectoryA(folder_.Path().c_str());
    ASSERT_TRUE(module_.Load((ThisProgramFolder() + "ScriptedModule.dll").c_str()));
    module_.Reset();
    DeleteFileA(LogPath().c_str());
    PtzWallHooks hooks;
    hooks.describe = &DescribeWindow;
    hooks.motionAreaShown = &NoMotionArea;
    hooks.showMotionArea = &IgnoreMotionArea;
    hooks.beginAutoScan = &ScanAsked;
    SetPtzWallHooks(hooks);
  }
  void TearDown() override {
    if (ptz_.m_hWnd) ptz_.DestroyWindow();
    if (settings_.m_hWnd) settings_.DestroyWindow();
    SetPtzWallHooks(PtzWallHooks());
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
    SetCurrentDirectoryA(previous_);
  }

  static std::string LogPath() { return ThisProgramFolder() + "ScriptedModule.log"; }
  // The logged calls that begin with prefix, without their handle.
  static std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> calls;
    std::istringstream log(ReadFileBytes(LogPath()));
    for (std::string line; std::getline(log, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.compare(0, prefix.size() + 1, prefix + " ") != 0) continue;
      const size_t handleEnd = line.find(' ', prefix.size() + 1);
      calls.push_back(prefix + line.substr(handleEnd));
    }
    return calls;
  }

  // A window of the series logged in as account, with the model code.
  void LogIn(char series, const char* account, const char* code) {
    module_.SetLetter(series);
    module_.SetModelCode(code);
    const LoginHandle handle = CTRXM_SDKSet::Login(series, "127.0.0.1", account, "secret", 80, nullptr);
    ASSERT_NE(handle, 0u);
    g_facts = PtzWindowFacts();
    g_facts.series = series;
    g_facts.account = account;
    g_facts.holdsDevice = true;
    g_facts.playing = true;
    g_facts.handle = handle;
    g_facts.model.SetCode(code);
    g_facts.alias = "cam";
  }

  void PressAndRelease(int id) {
    HWND button = Item(ptz_.m_hWnd, id);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    PumpPending();
    ptz_.WaitForDeviceCalls();
  }

  void OpenSettings() {
    settings_.SetPtzPane(&ptz_);
    ASSERT_TRUE(settings_.CreatePane(&parent_));
    settings_.ShowWindow(SW_SHOW);
    settings_.SetCurrentWindow(kWindow);
    settings_.WaitForDeviceCalls();
  }

  char previous_[MAX_PATH] = {};
  TempDir folder_;
  ScriptedModuleControl module_ = {};
  PaneParent parent_;
  CPtzPane ptz_;
  CVideoSettingsDialog settings_;
};

// An H device moves for its administrator; a guest's presses send nothing.
TEST_F(HSeriesPanes, ArrowsMoveAnHDeviceForAnAdministratorOnly) {
  LogIn('H', "admin", "C1F1S0Z0N1P0L0V0");
  ASSERT_TRUE(ptz_.CreatePane(&parent_));
  ptz_.ShowWindow(SW_SHOW);
  ptz_.SendMessage(UM_SELECT_PANE, 0, PointerParam(kWindow));
  PressAndRelease(IDC_PTZ_UP);
  PressAndRelease(IDC_PTZ_RIGHT);
  EXPECT_EQ(Calls("PTZControl"), (std::vector<std::string>{"PTZControl 1 63", "PTZControl 0 63", "PTZControl 4 63",
                                                           "PTZControl 0 63"}));
  g_facts.account = "guest";
  ptz_.StopMove();
  ptz_.MoveUp();
  ptz_.WaitForDeviceCalls();
  EXPECT_EQ(Calls("PTZControl").size(), 4u) << "a guest only looks";
}

// A window's auto-scan: a V device takes the scan's start and then its step, another series
// the start alone.
TEST_F(HSeriesPanes, AVDevicesAutoScanFollowsItsStartWithTheStep) {
  ASSERT_TRUE(ptz_.CreatePane(&parent_));
  struct Case {
    char series;
    std::vector<std::string> sent;
  } const cases[] = {{'V', {"PTZControl 15 63", "PTZControl 14 63"}}, {'H', {"PTZControl 15 63"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.series);
    DeleteFileA(LogPath().c_str());
    LogIn(c.series, "admin", "C1F1S0Z0N1P0L0V0");
    ptz_.SendMessage(UM_SELECT_PANE, 0, PointerParam(kWindow));
    ptz_.SendMessage(WM_COMMAND, ID_PTZ_AUTO_SCAN, 0);
    ptz_.WaitForDeviceCalls();
    EXPECT_EQ(Calls("PTZControl"), c.sent);
  }
}

// The colour page restores the model's colours on the device the records came from: an H
// device of variant 2 and a C device without a variant.
TEST_F(HSeriesPanes, RestoredColoursReachTheDevice) {
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "yes,yes");
  struct Case {
    char series;
    const char* code;
    const char* sent;
  } const cases[] = {{'H', "C1F1S2Z3N1P0L0V0", "SetConfig 1 120 150 140 255"},
                     {'C', "", "SetConfig 1 128 128 128 128"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.series);
    DeleteFileA(LogPath().c_str());
    LogIn(c.series, "admin", c.code);
    if (!settings_.m_hWnd) {
      OpenSettings();
    } else {
      settings_.SetCurrentWindow(nullptr);
      settings_.SetCurrentWindow(kWindow);
      settings_.WaitForDeviceCalls();
    }
    ClickButton(Item(settings_.GetPage(CVideoSettingsDialog::kColourPage)->m_hWnd, IDC_PAGE_RESTORE));
    settings_.WaitForDeviceCalls();
    EXPECT_EQ(Calls("SetConfig"), std::vector<std::string>{c.sent});
  }
}

// Page 395 of a variant-3 H device: a stored resolution index of 0 shows the third item, and
// applying it stores 8 on the device; the other encoder records go back as read.
TEST_F(HSeriesPanes, TheEncoderPageAppliesTheVariantsResolutionIndex) {
  LogIn('H', "admin", "C1F1S3Z3N1P0L0V0");
  OpenSettings();
  settings_.SelectTab(1);
  HWND page = settings_.GetPage(CVideoSettingsDialog::kEncodePage)->m_hWnd;
  EXPECT_EQ(SendMessageW(Item(page, IDC_ENC_RESOLUTION), CB_GETCURSEL, 0, 0), 2);
  ClickButton(Item(page, IDC_ENC_APPLY));
  settings_.WaitForDeviceCalls();
  EXPECT_EQ(Calls("SetConfig"), (std::vector<std::string>{"SetConfig 5 0 0 0 0", "SetConfig 4 0 0 0 0",
                                                          "SetConfig 9 0 0 0 0", "SetConfig 8 0 0 8 0"}));
}

}  // namespace
