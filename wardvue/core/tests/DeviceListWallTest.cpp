// The device list over the real video view and its windows, with the B-series module against
// the fake B-series camera: a double click starts the device into a free window and its row
// turns green once the view reports the video up, the start command on a shown device brings
// its window's page, stop selected ends the video, and deleting the shown device stops it and
// removes its record; start all takes a window for each device and stop all ends them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "WallHost.h"
#include "b_camera/FakeBCamera.h"
#include "GridNotice.h"
#include "devices/list/CDeviceListPane.h"
#include "devices/list/DeviceWall.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CTRXM_SDKSet.h"
#include "settings/SystemSettings.h"

namespace wall_test {
namespace {

std::string DeviceValue(const std::string& alias, int port) {
  return "dev_series=66,dev_alias=" + alias + ",ip_domain=127.0.0.1,\t\t\t\tport=" + std::to_string(port) +
         ",account=admin,passw=secret, sch_alarm=0, sch_record=0,\t\t\t\tdev_passw=,dev_id=,tel=,"
         "video_para=,group=,planrec=,alarmtime=,";
}

class DeviceListWallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host_.Ready());
    ASSERT_TRUE(camera_.Listening());
    ASSERT_NE(DeviceWall(), nullptr) << "the view offers its wall to the list";
    unsigned char rates[4] = {3, 6, 10, 0};
    char address[] = "239.255.255.250";
    CTRXM_SDKSet::Init(address, 8002, 10, rates);
    g_baseFolder = host_.Folder().c_str();  // the host starts from default settings
    ASSERT_EQ(CPublicSet::SaveToDb("gate", DeviceValue("gate", camera_.Port()).c_str(), DeviceDbPath()), 1);
    parent_ = CreateWindowExW(0, L"STATIC", L"list", WS_POPUP | WS_VISIBLE, 660, 0, 300, 480, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    parentWnd_.Attach(parent_);
    ASSERT_TRUE(pane_.Create(CDeviceListPane::IDD, &parentWnd_));
    ASSERT_EQ(pane_.RowCount(), 2);
  }
  void TearDown() override {
    if (pane_.m_hWnd) pane_.DestroyWindow();
    parentWnd_.Detach();
    if (parent_) DestroyWindow(parent_);
    host_.Destroy();
    EXPECT_EQ(DeviceWall(), nullptr) << "the view withdrew its wall";
    CTRXM_SDKSet::Cleanup(0);
  }
  LRESULT Notify(UINT code, int row, int col) { return NotifyFromGrid(pane_, code, row, col); }
  // Starts row 0 by double click and waits until the window plays and the row is green.
  CVideoPane* StartGate() {
    pane_.Grid().SetSelectedRange(0, 0, 0, 3);
    Notify(GVN_DBLCLK, 0, 1);
    if (!host_.WaitFor([&] { return pane_.IsRowStarted(0); })) return nullptr;
    return pane_.FindDevice("gate")->window;
  }

  fakes::FakeBCamera camera_;
  WallHost host_{"B", "B_QivSDK.dll", 4, 640, 480};
  HWND parent_ = nullptr;
  CWnd parentWnd_;
  CDeviceListPane pane_;
};

TEST_F(DeviceListWallTest, StartFromTheGridPlaysInAWindowAndStopSelectedEndsIt) {
  CVideoPane* window = StartGate();
  ASSERT_NE(window, nullptr) << host_.Boxes();
  EXPECT_EQ(window, host_.Wall().GetPane(0));
  EXPECT_TRUE(window->m_playing);
  EXPECT_EQ(window->GetState(), static_cast<unsigned>(CVideoPane::kPlaying));
  EXPECT_EQ(pane_.Grid().GetItemTextColor(0, 1), CDeviceListPane::kStartedColour);
  EXPECT_STREQ(window->m_account, "admin");
  _stDEVINFO shown;
  ASSERT_TRUE(window->CopyDevice(shown));
  EXPECT_STREQ(shown.alias, "gate");
  EXPECT_EQ(shown.window, window);
  EXPECT_EQ(shown.loginHandle, pane_.FindDevice("gate")->loginHandle);
  EXPECT_EQ(shown.schedules, nullptr) << "the copy leaves the record's own schedules out";
  _stDEVINFO named;  // as the preset cruise looks its devices up
  ASSERT_TRUE(pane_.CopyDeviceByAlias("gate", &named));
  EXPECT_EQ(named.window, window);
  EXPECT_EQ(named.loginHandle, shown.loginHandle);
  EXPECT_EQ(named.schedules, nullptr);
  EXPECT_FALSE(pane_.CopyDeviceByAlias("nobody", &named));
  // A drop binds a device only while it is bound to the window the view expects.
  EXPECT_FALSE(pane_.ExchangeWindow("gate", nullptr, host_.Wall().GetPane(1)));
  EXPECT_FALSE(pane_.ExchangeWindow("nobody", nullptr, window));
  EXPECT_TRUE(pane_.ExchangeWindow("gate", window, window));
  EXPECT_EQ(pane_.FindDevice("gate")->window, window);

  // Started already: the command selects its window and shows its page, nothing new starts.
  host_.Wall().SetPage(1);
  host_.Wall().ClearSelection();
  SendMessageW(pane_.m_hWnd, WM_COMMAND, CDeviceListPane::kIdStart, 0);
  EXPECT_EQ(host_.Wall().GetPage(), 0u);
  EXPECT_EQ(host_.Wall().GetSelectedPane(), window);
  EXPECT_EQ(host_.Wall().GetPane(1)->HasDevice(), false);

  pane_.StopSelectedDevices();
  EXPECT_FALSE(pane_.IsRowStarted(0));
  EXPECT_EQ(pane_.FindDevice("gate")->window, nullptr);
  EXPECT_TRUE(host_.WaitFor([&] { return !window->m_playing; }));
  EXPECT_EQ(pane_.Grid().GetItemTextColor(0, 1), CDeviceListPane::kIdleColour);
}

TEST_F(DeviceListWallTest, DeletingTheShownDeviceStopsItAndRemovesItsRecord) {
  CVideoPane* window = StartGate();
  ASSERT_NE(window, nullptr) << host_.Boxes();
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "yes");
  EXPECT_EQ(SendMessageW(pane_.m_hWnd, UM_DELETE_PANE_DEVICE, 0, reinterpret_cast<LPARAM>(window)), 0);
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
  EXPECT_EQ(pane_.RowCount(), 1);
  EXPECT_EQ(pane_.FindDevice("gate"), nullptr);
  EXPECT_TRUE(host_.WaitFor([&] { return !window->m_playing && !window->HasDevice(); }));
  char value[512];
  EXPECT_EQ(CPublicSet::GetDataFromKey("gate", value, DeviceDbPath()), 0);
}

TEST_F(DeviceListWallTest, StartAllTakesAFreeWindowForEachDeviceAndStopAllEndsThem) {
  ASSERT_EQ(CPublicSet::SaveToDb("yard", DeviceValue("yard", camera_.Port()).c_str(), DeviceDbPath()), 1);
  pane_.LoadDevices();
  ASSERT_EQ(pane_.RowCount(), 3);
  SendMessageW(pane_.m_hWnd, UM_START_ALL_DEVICES, 0, 0);
  ASSERT_TRUE(host_.WaitFor([&] { return pane_.IsRowStarted(0) && pane_.IsRowStarted(1); })) << host_.Boxes();
  CVideoPane* gate = pane_.FindDevice("gate")->window;
  CVideoPane* yard = pane_.FindDevice("yard")->window;
  ASSERT_TRUE(gate && yard);
  EXPECT_NE(gate, yard);
  EXPECT_TRUE(gate->m_playing && yard->m_playing);

  pane_.StopAll(FALSE);
  EXPECT_FALSE(gate->m_playing || yard->m_playing) << "stop all returns once no window plays";
  EXPECT_TRUE(host_.WaitFor([&] { return !pane_.IsRowStarted(0) && !pane_.IsRowStarted(1); }));
  EXPECT_EQ(pane_.FindDevice("gate")->window, nullptr);
  EXPECT_EQ(pane_.FindDevice("yard")->window, nullptr);
}

}  // namespace
}  // namespace wall_test
