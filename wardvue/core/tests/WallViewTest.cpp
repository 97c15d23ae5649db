// The video view driven as a user drives it, on the scripted module: swapping windows, dropping
// a device, keys against the PTZ pane, rate texts, the preset cruise, and the relay start of an
// H-series device.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "relay/FakeRelayServer.h"
#include "DeviceModule.h"
#include "WallHost.h"
#include "panes/ptz/PtzWindowLink.h"
#include "settings/IniSettings.h"
#include "support/WindowCapture.h"
#include "wall/view/CWakeWorker.h"

namespace wall_test {
namespace {

class WallViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearModuleLog();
    ASSERT_TRUE(host_.Ready());
  }
  void Mouse(UINT message, POINT at) {
    SendMessageA(host_.ViewWindow(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }
  void Key(UINT message, UINT key) {
    MSG msg = {host_.ViewWindow(), message, key, 0, 0, {0, 0}};
    host_.View().PreTranslateMessage(&msg);
  }

  WallHost host_{"BHMQ", "ScriptedModule.dll"};
};

TEST_F(WallViewTest, AQuickClickNeverSwapsAndASlowDragSwapsTheWindows) {
  CVideoPane* first = host_.StartDevice(host_.Devices().Add("cam1", 'B'));
  CVideoPane* second = host_.Wall().GetPane(1);
  ASSERT_TRUE(first && first->m_playing);
  const POINT from = Centre(first);
  const POINT to = Centre(second);
  Mouse(WM_LBUTTONDOWN, from);
  Mouse(WM_MOUSEMOVE, to);
  Mouse(WM_LBUTTONUP, to);
  EXPECT_EQ(host_.Wall().GetPane(0), first) << "within 200 ms nothing moves";
  Mouse(WM_LBUTTONDOWN, from);
  Sleep(300);
  Mouse(WM_MOUSEMOVE, to);
  EXPECT_EQ(host_.View().m_dragState, 1);
  Mouse(WM_LBUTTONUP, to);
  EXPECT_EQ(host_.Wall().GetPane(1), first);
  EXPECT_EQ(first->m_index, 1);
  EXPECT_EQ(second->m_index, 0);
  EXPECT_EQ(host_.Wall().GetSelectedPane(), first);
}

TEST_F(WallViewTest, ADeviceDroppedOnABusyWindowIsRefusedAndOnAFreeOneStarts) {
  CVideoPane* busy = host_.StartDevice(host_.Devices().Add("cam1", 'B'));
  _stDEVINFO* dropped = host_.Devices().Add("cam2", 'B');
  host_.Devices().dragging_ = "cam2";
  Mouse(WM_MOUSEMOVE, Centre(busy));
  EXPECT_EQ(host_.View().m_dragState, -1);
  Mouse(WM_LBUTTONUP, Centre(busy));
  EXPECT_EQ(dropped->window, nullptr);
  CVideoPane* free = host_.Wall().GetPane(2);
  host_.Devices().dragging_ = "cam2";
  Mouse(WM_MOUSEMOVE, Centre(free));
  EXPECT_EQ(host_.View().m_dragState, 2);
  Mouse(WM_LBUTTONUP, Centre(free));
  EXPECT_EQ(dropped->window, free);
  ASSERT_TRUE(host_.WaitFor([&] { return dropped->loginHandle != 0; }));
  EXPECT_TRUE(host_.Devices().dragging_.empty()) << "the list's drag mark is cleared";
}

TEST_F(WallViewTest, KeysDriveThePtzPaneOnlyForAPlayingSelection) {
  _stDEVINFO* device = host_.Devices().Add("cam1", 'B');
  CVideoPane* pane = host_.StartDevice(device);
  host_.Wall().SelectPane(pane->m_index, 0);
  device->presetMask = 0x01;  // preset 0 set, preset 2 clear
  Key(WM_KEYDOWN, VK_LEFT);
  Key(WM_KEYUP, VK_LEFT);
  EXPECT_EQ(host_.Ptz().current, pane);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  Key(WM_KEYUP, '3');       // preset 2 is clear: no call
  Key(WM_KEYUP, '1');       // preset 0 is set: call
  Key(WM_KEYUP, VK_F3);     // store preset 2
  Key(WM_KEYUP, VK_NUMPAD5);  // the keypad's 5 calls nothing
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  const std::vector<std::string> want = {"left", "stop", "preset 2", "preset 0", "preset 2"};
  EXPECT_EQ(host_.Ptz().calls, want);
  std::vector<WPARAM> commands;
  for (const PaneMessage& m : host_.Ptz().Recorder().Messages()) {
    if (m.message == WM_COMMAND) commands.push_back(m.wParam);
  }
  EXPECT_EQ(commands, (std::vector<WPARAM>{232, 230}));
  host_.Ptz().calls.clear();
  pane->StopVideo();
  Key(WM_KEYDOWN, VK_LEFT);
  EXPECT_TRUE(host_.Ptz().calls.empty()) << "no keys for a window that does not play";
}

TEST_F(WallViewTest, RateTextsBySeries) {
  host_.Module().SetPlayRate(12, 300);
  _stDEVINFO* relay = host_.Devices().Add("h1", 'H');
  _stDEVINFO* mobile = host_.Devices().Add("m1", 'M');
  CVideoPane* h = host_.StartDevice(relay);
  CVideoPane* m = host_.StartDevice(mobile);
  ASSERT_TRUE(h->m_playing && m->m_playing);
  m->SetStatusText("before");
  ASSERT_TRUE(host_.WaitFor([&] { return std::string(h->GetStatusText()) == "FR:12FPS BR:300kbps"; }, 20000))
      << h->GetStatusText();
  ASSERT_TRUE(host_.WaitFor([&] { return std::string(m->GetStatusText()).empty(); }, 20000));
}

// The cruise starts idle with a long span: a device that joins is visited at once, not a span
// later, and a stop in the middle of the span's wait returns at once.
TEST_F(WallViewTest, StoppingTheCruiseReturnsAtOnceInTheMiddleOfAWait) {
  host_.View().StopCruiseThread();
  g_cruiseSpan = 600;
  host_.View().StartCruiseThread();
  _stDEVINFO* device = host_.Devices().Add("cam1", 'B');
  CVideoPane* pane = host_.StartDevice(device);
  device->presetMask = 0x03;
  host_.Wall().SelectPane(pane->m_index, 0);
  // Through the PTZ pane's hooks, as its cruise button does.
  ASSERT_TRUE(PtzWall().addToCruise && PtzWall().removeFromCruise && PtzWall().isInCruise);
  PtzWall().addToCruise(pane);
  EXPECT_TRUE(PtzWall().isInCruise(pane));
  ASSERT_TRUE(host_.WaitFor([] { return ModuleLog().find("PTZPreset") != std::string::npos; }, 15000));
  EXPECT_NE(ModuleLog().find(" " + std::to_string(PTZ_PRESET_GOTO) + " 0\r\n"), std::string::npos) << ModuleLog();
  const DWORD start = GetTickCount();
  host_.View().StopCruiseThread();
  EXPECT_LT(GetTickCount() - start, 2000u);
  PtzWall().removeFromCruise(pane);
  EXPECT_FALSE(PtzWall().isInCruise(pane));
}

TEST_F(WallViewTest, ThePtzPaneReadsTheSelectedWindowsDeviceLoginAndModelThroughTheWall) {
  _stDEVINFO* device = host_.Devices().Add("cam1", 'B');
  std::snprintf(device->account, sizeof device->account, "%s", "viewer");
  CVideoPane* pane = host_.StartDevice(device);
  ASSERT_TRUE(pane && pane->m_playing);
  CVideoPane* idle = host_.Wall().GetPane(pane->m_index + 1);
  host_.Wall().SelectPane(pane->m_index, 0);
  ASSERT_TRUE(PtzWall().describe && PtzWall().selectedPane);
  EXPECT_EQ(PtzWall().selectedPane(), pane);

  PtzWindowFacts facts;
  ASSERT_TRUE(DescribePtzWindow(pane, &facts));
  EXPECT_EQ(facts.series, 'B');
  EXPECT_STREQ(static_cast<const char*>(facts.alias), "cam1");
  EXPECT_STREQ(static_cast<const char*>(facts.account), "viewer");
  EXPECT_EQ(facts.handle, device->loginHandle);
  EXPECT_NE(facts.handle, 0u);
  EXPECT_TRUE(facts.playing);
  EXPECT_TRUE(facts.holdsDevice);
  EXPECT_EQ(facts.model.GetCode(), "C1F1S0Z0N1P0L0V0") << "the login's model text";

  ASSERT_TRUE(DescribePtzWindow(idle, &facts));
  EXPECT_EQ(facts.series, 0);
  EXPECT_FALSE(facts.playing);
  EXPECT_FALSE(facts.holdsDevice);
  EXPECT_TRUE(facts.model.IsEmpty());
  // A window of no living wall is not described: the pane may hold one a closed wall left.
  CVideoPane stranger(nullptr);
  EXPECT_FALSE(DescribePtzWindow(&stranger, &facts));

  host_.Destroy();
  EXPECT_EQ(PtzWall().describe, nullptr) << "the view takes its hooks along when it goes";
  EXPECT_FALSE(DescribePtzWindow(pane, &facts));
}

// --- The relay start of an H-series device ------------------------------------------------

bool PortOpen(int port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool open = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  closesocket(s);
  return open;
}

int LoggedLoginPort() {
  const std::string log = ModuleLog();
  const size_t at = log.find("Login 127.0.0.1 admin ");
  if (at == std::string::npos) return -1;
  return std::atoi(log.c_str() + at + std::strlen("Login 127.0.0.1 admin "));
}

// --- What an idle wall costs ---------------------------------------------------------------

std::atomic<int> g_viewPaints{0};
WNDPROC g_viewProc = nullptr;

LRESULT CALLBACK CountingViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) ++g_viewPaints;
  return CallWindowProcW(g_viewProc, window, message, wParam, lParam);
}

// Counts the view's paints while it lives.
class ViewPaintCounter {
 public:
  explicit ViewPaintCounter(HWND view) : view_(view) {
    g_viewPaints = 0;
    g_viewProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(view_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingViewProc)));
  }
  ~ViewPaintCounter() { SetWindowLongPtrW(view_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_viewProc)); }
  // Pumps messages for that long and gives the paints seen meanwhile.
  static int PaintsDuring(DWORD ms) {
    g_viewPaints = 0;
    WallHost::WaitFor([] { return false; }, ms);
    return g_viewPaints;
  }

 private:
  HWND view_;
};

TEST_F(WallViewTest, AnIdleWallIsRepaintedOnlyWhenAWindowsLookChanged) {
  ViewPaintCounter counter(host_.ViewWindow());
  // The status thread's first round repaints every idle window once (whenever a loaded machine
  // lets it run); the rounds after it (every 2 s) find nothing changed.
  const DWORD start = GetTickCount();
  while (ViewPaintCounter::PaintsDuring(2500) != 0 && GetTickCount() - start < 20000) {
  }
  EXPECT_EQ(ViewPaintCounter::PaintsDuring(4500), 0);
  // A state set without a repaint of its own is seen by the next round.
  host_.Wall().GetPane(2)->SetState(CVideoPane::kDisconnected);
  g_viewPaints = 0;
  EXPECT_TRUE(host_.WaitFor([] { return g_viewPaints > 0; }, 10000));
}

// A reconnecting window shows its state's text in place of the rate: the status rounds that go
// on giving it a rate while its camera is away repaint nothing.
TEST_F(WallViewTest, TheStatusRoundsRepaintNothingOfAReconnectingWindow) {
  host_.Module().SetPlayRate(0, 0);
  CVideoPane* pane = host_.StartDevice(host_.Devices().Add("cam1", 'B'));
  ASSERT_TRUE(pane && pane->m_playing);
  pane->SetState(CVideoPane::kReconnecting);
  pane->InvalidateBottomBar();
  ViewPaintCounter counter(host_.ViewWindow());
  const DWORD start = GetTickCount();
  while (ViewPaintCounter::PaintsDuring(2500) != 0 && GetTickCount() - start < 20000) {
  }
  EXPECT_EQ(ViewPaintCounter::PaintsDuring(4500), 0);
}

TEST_F(WallViewTest, AnIdleSurfacePaintsItselfBlackWhileAPlayingOneKeepsTheModulesPicture) {
  _stDEVINFO* device = host_.Devices().Add("cam1", 'B');
  CVideoPane* playing = host_.StartDevice(device);
  ASSERT_TRUE(playing && playing->m_playing);
  CVideoPane* idle = host_.Wall().GetPane(playing->m_index == 0 ? 1 : 0);
  for (CVideoPane* pane : {idle, playing}) {
    const HWND surface = pane->SurfaceWindow();
    RECT box;
    GetClientRect(surface, &box);
    ASSERT_GT(box.right, 20);
    // Something drawn over the surface (a dialog's picture, the module's last frame), then laid
    // bare again.
    HDC dc = GetDC(surface);
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(surface, dc);
    InvalidateRect(surface, nullptr, FALSE);
    UpdateWindow(surface);
    const testing_support::Capture picture = testing_support::CaptureWindow(surface);
    const uint32_t mean = picture.MeanOf(box.right / 4, box.bottom / 4, box.right * 3 / 4, box.bottom * 3 / 4);
    EXPECT_EQ(mean, pane == idle ? 0u : 0xFFFFFFu) << (pane == idle ? "idle" : "playing");
  }
}

TEST(WakeWorker, RunsItsJobOnOneLastingThreadAndWakesDuringARunMakeOneMoreRun) {
  std::mutex lock;
  std::set<DWORD> threads;
  std::atomic<int> runs{0};
  HANDLE entered = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  {
    CWakeWorker worker([&] {
      {
        std::lock_guard<std::mutex> hold(lock);
        threads.insert(GetCurrentThreadId());
      }
      SetEvent(entered);
      WaitForSingleObject(release, 10000);
      ++runs;
    });
    ASSERT_TRUE(worker.Wake());
    ASSERT_EQ(WaitForSingleObject(entered, 10000), WAIT_OBJECT_0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(worker.Wake());
    SetEvent(release);
    ASSERT_EQ(WaitForSingleObject(entered, 10000), WAIT_OBJECT_0) << "the wakes made no second run";
    ASSERT_TRUE(WallHost::WaitFor([&] { return runs == 2; }, 10000));
    EXPECT_EQ(WaitForSingleObject(entered, 500), static_cast<DWORD>(WAIT_TIMEOUT)) << "one run per wake";
    ASSERT_TRUE(worker.Wake());
    ASSERT_TRUE(WallHost::WaitFor([&] { return runs == 3; }, 10000));
    worker.Stop();
    EXPECT_FALSE(worker.Wake());
  }
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads.count(GetCurrentThreadId()), 0u);
  CloseHandle(entered);
  CloseHandle(release);
}

TEST(WakeWorker, StopWaitsForTheRunUnderWay) {
  HANDLE entered = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::atomic<bool> finished{false};
  CWakeWorker worker([&] {
    SetEvent(entered);
    Sleep(300);
    finished = true;
  });
  ASSERT_TRUE(worker.Wake());
  ASSERT_EQ(WaitForSingleObject(entered, 10000), WAIT_OBJECT_0);
  worker.Stop();
  EXPECT_TRUE(finished);
  CloseHandle(entered);
}

class RelayStartTest : public WallViewTest {
 protected:
  void SetUp() override {
    WallViewTest::SetUp();
    // The live stream comes to 127.0.0.1 (no multicast here), and local connections are
    // taken without the relay client's pause.
    SetEnvironmentVariableA("WARDVUE_SEAM_RELAY_LIVE_LOOPBACK", "1");
    SetEnvironmentVariableA("WARDVUE_SEAM_RELAY_ACCEPT_PAUSE_MS", "0");
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    g_canTranslate = true;
    g_serverIp = "127.0.0.1";
    g_serverPort = relay_.Port();
    device_ = host_.Devices().Add("h1", 'H', "192.0.2.7", 8000);
  }
  void TearDown() override {
    g_canTranslate = false;
    WSACleanup();
  }

  fakes::FakeRelayServer relay_;
  _stDEVINFO* device_ = nullptr;
};

TEST_F(RelayStartTest, AnHStartRegistersAtTheRelayAndLogsInThroughTheTunnelWhichTheStopCloses) {
  CVideoPane* pane = host_.StartDevice(device_);
  ASSERT_TRUE(pane && pane->m_playing);
  EXPECT_TRUE(relay_.WaitForRegister());
  const int port = LoggedLoginPort();
  ASSERT_GT(port, 0) << ModuleLog();
  EXPECT_NE(port, 8000);
  EXPECT_TRUE(PortOpen(port));
  pane->StopVideo();
  EXPECT_TRUE(host_.WaitFor([&] { return !PortOpen(port); }, 10000));
}

// Ports of 32768 and more are ports like others: the relay registers the device at its port
// and the window's menu opens its web page there.
TEST_F(RelayStartTest, ADeviceOnPort40000StartsThroughTheRelayAndItsWebPageNamesThatPort) {
  const std::string launches = host_.Folder() + "\\launches.txt";
  SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", launches.c_str());
  device_->port = 40000;
  CVideoPane* pane = host_.StartDevice(device_);
  ASSERT_TRUE(pane && pane->m_playing) << host_.Boxes();
  ASSERT_TRUE(relay_.WaitForRegister());
  const std::string record = relay_.RegisterRecord();
  ASSERT_GE(record.size(), 97u);
  const auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(record[at])); };
  EXPECT_EQ(byte(93) | byte(94) << 8 | byte(95) << 16 | byte(96) << 24, 40000u) << "the device port registered";

  host_.View().m_menuPane = pane;
  SendMessageA(host_.ViewWindow(), WM_COMMAND, 32816, 0);  // the menu's "open web page"
  SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", nullptr);
  EXPECT_EQ(ReadText(launches), "shell\topen\thttp://192.0.2.7:40000\t1\n");
  EXPECT_EQ(host_.Boxes(), "");
}

TEST_F(RelayStartTest, AFailedStartClosesTheTunnel) {
  host_.Module().SetResult("RealPlay", -2);
  short result = 0;
  CVideoPane* pane = host_.StartDevice(device_, &result);
  EXPECT_EQ(result, -2);
  const int port = LoggedLoginPort();
  ASSERT_GT(port, 0) << ModuleLog();
  EXPECT_TRUE(host_.WaitFor([&] { return !PortOpen(port); }, 10000));
  EXPECT_EQ(pane->m_channel, -1);
}

}  // namespace
}  // namespace wall_test
