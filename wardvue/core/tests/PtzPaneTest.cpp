// The PTZ pane on real windows, driving a B-series camera (the fake one on loopback) through the
// dispatcher and the B module: held arrows, the reverse setting, presets kept in the device's
// mask, and what is never sent. The current window is a stand-in through the wall hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/ClientMessages.h"
#include "PaneFixtures.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "panes/ptz/CPtzPane.h"
#include "panes/PaneLinks.h"
#include "panes/ptz/PtzWindowLink.h"
#include "res/panes_ids.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"
#include "settings/IniSettings.h"
#include "support/WindowDriver.h"

namespace {

using namespace testing_support;

// Stands for the window the pane drives; only its address is used.
CVideoPane* const kWindow = reinterpret_cast<CVideoPane*>(static_cast<uintptr_t>(0x5150));
PtzWindowFacts g_facts;

bool DescribeWindow(CVideoPane* pane, PtzWindowFacts* facts) {
  if (pane != kWindow) return false;
  *facts = g_facts;
  return true;
}

// The window's auto-scan as the wall keeps it: whether a start is allowed, and the ends asked.
bool g_scanAsked = false;
int g_scanEnds = 0;
bool BeginScan(CVideoPane* pane, unsigned) { return pane == kWindow && g_scanAsked; }
void EndScan(CVideoPane* pane) { g_scanEnds += pane == kWindow; }

class PresetMask : public IDeviceListPaneLink {
 public:
  unsigned mask = 0;
  HWND GetPaneWindow() const override { return nullptr; }
  void StartAllDevices(const char*) override {}
  void StopAll(BOOL) override {}
  void StopAllDevices() override {}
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
  BOOL IsPresetSet(CVideoPane* pane, int preset) override {
    return pane == kWindow && (mask >> preset) & 1;
  }
  void SetPresetFlag(CVideoPane* pane, int preset, int set) override {
    if (pane == kWindow && set) mask |= 1u << preset;
  }
};

class PtzPane : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDeviceListPaneLink(&presets_);
    PtzWallHooks hooks;
    hooks.describe = &DescribeWindow;
    hooks.beginAutoScan = &BeginScan;
    hooks.endAutoScan = &EndScan;
    SetPtzWallHooks(hooks);
    g_scanAsked = false;
    g_scanEnds = 0;
  }
  void TearDown() override {
    SetPtzWallHooks(PtzWallHooks());
    SetDeviceListPaneLink(nullptr);
  }

  // Logs in to the camera and shows the pane with the window current and playing.
  void OpenPane(const char* reverse) {
    WriteFileBytes(folder_.File("Wardvue.ini"), std::string("[PTZDIRECTION]\r\nREV=") + reverse + "\r\n");
    ASSERT_TRUE(live_.Start());
    g_facts = PtzWindowFacts();
    g_facts.series = 'B';
    g_facts.account = "admin";
    g_facts.holdsDevice = true;
    g_facts.playing = true;
    g_facts.handle = live_.handle;
    ASSERT_TRUE(pane_.CreatePane(&parent_));
    pane_.ShowWindow(SW_SHOW);
    pane_.SendMessage(UM_SELECT_PANE, 0, PointerParam(kWindow));
  }

  // A real press and release of a pane button.
  void PressAndRelease(int id) {
    HWND button = Item(pane_.m_hWnd, id);
    ASSERT_TRUE(IsWindowEnabled(button));
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    PumpPending();
  }

  // The decoder-control commands the camera received, in order.
  std::vector<std::string> Commands() {
    pane_.WaitForDeviceCalls();
    std::vector<std::string> commands;
    for (const std::string& request : live_.camera.HttpRequests()) {
      const size_t at = request.find("decoder_control.cgi?command=");
      if (at == std::string::npos) continue;
      const size_t start = at + std::strlen("decoder_control.cgi?");
      commands.push_back(request.substr(start, request.find('&', start) - start));
    }
    return commands;
  }

  BSeriesFolder folder_;
  LiveBCamera live_;
  PresetMask presets_;
  PaneParent parent_;
  CPtzPane pane_;
};

TEST_F(PtzPane, HeldArrowsMoveTheCameraUntilRelease) {
  OpenPane("0");
  EXPECT_FALSE(pane_.IsReversed());
  PressAndRelease(IDC_PTZ_UP);
  PressAndRelease(IDC_PTZ_LEFT);
  EXPECT_EQ((std::vector<std::string>{"command=2", "command=3", "command=6", "command=7"}),
            Commands());
}

TEST_F(PtzPane, ReverseSwapsTheDirectionsOfBSeriesCameras) {
  OpenPane("1");
  EXPECT_TRUE(pane_.IsReversed());
  PressAndRelease(IDC_PTZ_UP);
  PressAndRelease(IDC_PTZ_LEFT);
  EXPECT_EQ((std::vector<std::string>{"command=0", "command=1", "command=4", "command=5"}),
            Commands());
}

TEST_F(PtzPane, PresetsAreSetKeptAndCalledOnlyWhenSet) {
  OpenPane("0");
  SetText(Item(pane_.m_hWnd, IDC_PTZ_PRESET_NUMBER), "3");
  ClickButton(Item(pane_.m_hWnd, IDC_PTZ_SET_PRESET));
  EXPECT_EQ((std::vector<std::string>{"command=33"}), Commands());
  EXPECT_EQ(1u << 3, presets_.mask) << "set after the camera confirmed it";

  ClickButton(Item(pane_.m_hWnd, IDC_PTZ_CALL_PRESET));
  SetText(Item(pane_.m_hWnd, IDC_PTZ_PRESET_NUMBER), "5");
  ClickButton(Item(pane_.m_hWnd, IDC_PTZ_CALL_PRESET));  // preset 5 was never set
  SetText(Item(pane_.m_hWnd, IDC_PTZ_PRESET_NUMBER), "9");
  ClickButton(Item(pane_.m_hWnd, IDC_PTZ_SET_PRESET));   // no such preset
  // Zoom is an H-series control: a B camera gets nothing for it.
  pane_.SendMessage(UM_BUTTON_DOWN, 0, 0x20002);
  pane_.SendMessage(UM_BUTTON_UP, 0, 0x20001);
  EXPECT_EQ((std::vector<std::string>{"command=33", "command=32"}), Commands());
  EXPECT_EQ(1u << 3, presets_.mask);
}

// Command 1071 starts a scan only for a window that asks for one (a B camera takes the start
// as its patrol code 28); a stop ends the window's scan while the auto cruise setting is on.
TEST_F(PtzPane, AutoScanStartsOnlyWhenTheWindowAsksAndAStopEndsIt) {
  OpenPane("0");
  pane_.SendMessage(WM_COMMAND, ID_PTZ_AUTO_SCAN, 0);
  EXPECT_TRUE(Commands().empty());
  g_scanAsked = true;
  pane_.SendMessage(WM_COMMAND, ID_PTZ_AUTO_SCAN, 0);
  EXPECT_EQ((std::vector<std::string>{"command=28"}), Commands());

  pane_.StopMove();
  EXPECT_EQ(g_scanEnds, 0) << "auto cruise is off";
  g_autoCruise = true;
  pane_.StopMove();
  g_autoCruise = false;
  EXPECT_EQ(g_scanEnds, 1);
}

TEST_F(PtzPane, ControlsFollowSeriesAccountAndModelCode) {
  OpenPane("0");
  auto enabled = [&](int id) { return IsWindowEnabled(Item(pane_.m_hWnd, id)) != FALSE; };
  EXPECT_TRUE(enabled(IDC_PTZ_UP));
  EXPECT_FALSE(enabled(IDC_PTZ_SET_PRESET)) << "B: presets through the view's keys only";

  g_facts.series = 'H';
  g_facts.account = "guest";
  g_facts.model.SetCode("C1F1S2Z3N1P0L0V0");
  pane_.UpdateButtons(1);
  EXPECT_FALSE(enabled(IDC_PTZ_UP)) << "a guest does not drive";
  EXPECT_TRUE(enabled(IDC_PTZ_SET_PRESET)) << "Z3 offers presets";
  pane_.MoveUp();
  pane_.StopMove();

  g_facts.account = "admin";
  pane_.UpdateButtons(1);
  EXPECT_TRUE(enabled(IDC_PTZ_UP));
  EXPECT_FALSE(enabled(IDC_PTZ_HOME)) << "S2 with Z3 takes home and stop";
  pane_.SetCruiseState(true);
  EXPECT_FALSE(enabled(IDC_PTZ_UP));
  EXPECT_TRUE(enabled(IDC_PTZ_STOP_CRUISE));
  pane_.SetCruiseState(false);
  EXPECT_TRUE(enabled(IDC_PTZ_UP));
  EXPECT_FALSE(enabled(IDC_PTZ_HOME)) << "ending the cruise gives back no more than allowed";

  g_facts.model.SetCode("qv880");
  g_facts.account = "user";
  pane_.UpdateButtons(1);
  EXPECT_TRUE(enabled(IDC_PTZ_UP)) << "a generic code counts as P 9";
  EXPECT_FALSE(enabled(IDC_PTZ_SET_PRESET));
  pane_.UpdateButtons(0);
  EXPECT_FALSE(enabled(IDC_PTZ_UP)) << "nothing plays";
  // The guest's moves above went nowhere, even though the handle was a B camera's.
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
