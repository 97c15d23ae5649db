// The device list pane on a real dialog: rows from device.db, starting from the grid into a
// test wall's windows, the started colour when the view reports the video up, stopping,
// deleting a shown device with its periods (the alarm log stays), the group cycle by its
// timers, and the alarm indicator blinking by its timer.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "RecordFolder.h"
#include "EmptyScheduleTables.h"
#include "app/AppGlobals.h"
#include "app/ClientMessages.h"
#include "devices/list/CDeviceListPane.h"
#include "devices/schedules/CSchTime.h"
#include "devices/list/DeviceWall.h"
#include "mfc/app/CWinApp.h"
#include "panelkit/records/CPublicSet.h"
#include "settings/SystemSettings.h"
#include "support/TempDir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WaitUntil;

class DeviceListTestApp : public CWinApp {
 public:
  DeviceListTestApp() : CWinApp("WardvueDeviceListTest") {}
} g_app;

// Windows of a wall that play as soon as they are started.
class TestWall : public IDeviceWall {
 public:
  struct Window {
    bool playing = false;
    int alarming = 0;
    std::string device;
  };
  Window windows[kWindowCount];
  int freeFrom = 0;
  std::mutex lock;
  std::vector<std::string> started;
  std::vector<int> stopped;
  HWND pane = nullptr;  // the view forwards "video up" there

  CVideoPane* Pane(int i) { return reinterpret_cast<CVideoPane*>(&windows[i]); }
  int Index(CVideoPane* p) { return static_cast<int>(reinterpret_cast<Window*>(p) - windows); }

  CVideoPane* AcquirePane(BOOL) override { return freeFrom < kWindowCount ? Pane(freeFrom++) : nullptr; }
  CVideoPane* GetPane(int index) override { return Pane(index); }
  int PanesPerPage() override { return 4; }
  void DeselectAll() override {}
  void SelectPane(CVideoPane*) override {}
  void ShowPage(int) override {}
  int StartVideo(CVideoPane* window, _stDEVINFO* device) override {
    {
      std::lock_guard<std::mutex> guard(lock);
      started.push_back(device->alias);
      windows[Index(window)].playing = true;
      windows[Index(window)].device = device->alias;
    }
    PostMessageW(pane, UM_VIDEO_STATE, 2, reinterpret_cast<LPARAM>(window));
    return 1;
  }
  void StopVideo(CVideoPane* window) override {
    std::lock_guard<std::mutex> guard(lock);
    windows[Index(window)].playing = false;
    stopped.push_back(Index(window));
  }
  BOOL IsPlaying(CVideoPane* window) override {
    std::lock_guard<std::mutex> guard(lock);
    return windows[Index(window)].playing;
  }
  void ClearPlaying(CVideoPane* window) override { windows[Index(window)].playing = false; }
  int GetState(CVideoPane*) override { return 0; }
  int GetChannel(CVideoPane* window) override { return Index(window); }
  void SetAlarming(CVideoPane* window, int alarming) override { windows[Index(window)].alarming = alarming; }
  void SetCaption(CVideoPane*, const char*) override {}
  void SetAccountText(CVideoPane*, const char*) override {}
  void ClearRecordMarks(int) override {}
  void RepaintView() override {}
  void EndDrag() override {}
  std::vector<std::string> Started() {
    std::lock_guard<std::mutex> guard(lock);
    return started;
  }
};

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool PumpUntil(const std::function<bool()>& condition) {
  return WaitUntil([&] {
    Pump();
    return condition();
  });
}

std::string DeviceValue(const std::string& alias, const std::string& group) {
  return "dev_series=66,dev_alias=" + alias + ",ip_domain=127.0.0.1,\t\t\t\tport=81,account=admin,"
         "passw=secret, sch_alarm=0, sch_record=0,\t\t\t\tdev_passw=,dev_id=,tel=,video_para=,group=" +
         group + ",planrec=,alarmtime=,";
}

class DeviceListPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store_.Made());
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", store_.Dir().File("boxes.txt").c_str());
    SetEnvironmentVariableA("WARDVUE_SEAM_SOUND_LOG", store_.Dir().File("sound.txt").c_str());
    g_language.SetPrefix('#');
    for (const char* name : {"gate", "yard", "dock"})
      ASSERT_EQ(CPublicSet::SaveToDb(name, DeviceValue(name, std::string(name) == "dock" ? "AB:" : "A:").c_str(),
                                     DeviceDbPath()), 1);
    SetDeviceWall(&wall_);
    parent_ = CreateWindowExW(0, L"STATIC", L"list", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 500,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    parentWnd_.Attach(parent_);
    ASSERT_TRUE(pane_.Create(CDeviceListPane::IDD, &parentWnd_));
    wall_.pane = pane_.m_hWnd;
  }
  void TearDown() override {
    pane_.DestroyWindow();
    parentWnd_.Detach();
    DestroyWindow(parent_);
    SetDeviceWall(nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_SOUND_LOG", nullptr);
  }
  std::string Rows() {
    std::string text;
    for (int row = 0; row < pane_.RowCount(); ++row)
      text += pane_.RowText(row, 0).Str() + " " + pane_.RowText(row, 1).Str() + ";";
    return text;
  }
  LRESULT Notify(UINT code, int row, int col) {
    NM_GRIDVIEW notice = {};
    notice.hdr.hwndFrom = pane_.Grid().m_hWnd;
    notice.hdr.idFrom = CDeviceListPane::kGridId;
    notice.hdr.code = code;
    notice.iRow = row;
    notice.iColumn = col;
    return SendMessageW(pane_.m_hWnd, WM_NOTIFY, CDeviceListPane::kGridId, reinterpret_cast<LPARAM>(&notice));
  }
  void SelectRow(int row) { pane_.Grid().SetSelectedRange(row, 0, row, 3); }

  RecordFolder store_;
  EmptyScheduleTables tables_;
  TestWall wall_;
  HWND parent_ = nullptr;
  CWnd parentWnd_;
  CDeviceListPane pane_;
};

TEST_F(DeviceListPaneTest, StartFromTheGridTurnsTheRowGreenAndStopTurnsItBack) {
  EXPECT_EQ(Rows(), "1 dock;2 gate;3 yard; ;");
  EXPECT_EQ(DeviceListPaneLink(), &pane_);

  Notify(GVN_DBLCLK, 1, 1);  // not the indicator: the start command on the selected row
  EXPECT_EQ(ReadFileBytes(store_.Dir().File("boxes.txt")).find("#0181") != std::string::npos, true)
      << "no row selected yet";
  SelectRow(1);
  Notify(GVN_DBLCLK, 1, 1);
  ASSERT_TRUE(PumpUntil([&] { return pane_.IsRowStarted(1); }));
  EXPECT_EQ(wall_.Started(), std::vector<std::string>{"gate"});
  EXPECT_EQ(pane_.Grid().GetItemTextColor(1, 1), CDeviceListPane::kStartedColour);
  EXPECT_EQ(pane_.FindDevice("gate")->window, wall_.Pane(0));
  EXPECT_EQ(pane_.StartDevice("gate"), wall_.Pane(0));  // shown already: nothing new starts
  EXPECT_EQ(wall_.Started().size(), 1u);

  pane_.StopSelectedDevices();
  EXPECT_FALSE(pane_.IsRowStarted(1));
  EXPECT_EQ(pane_.Grid().GetItemTextColor(1, 1), CDeviceListPane::kIdleColour);
  EXPECT_EQ(pane_.FindDevice("gate")->window, nullptr);
  EXPECT_FALSE(wall_.windows[0].playing);
}

TEST_F(DeviceListPaneTest, DeletingAShownDeviceRemovesItsRecordsButNotTheAlarmLog) {
  CSchTime period;
  period.SetTimes(1, 2, 3, 4, 5, 6);
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(CPublicSet::InsertDb("gate", (std::string("m_type=0,dev_alias=gate, m_time_plan=") +
                                           period.ToStoredText().Str() + ",").c_str(), ScheduleDbPath()), 1);
  ASSERT_EQ(CPublicSet::InsertDb("gate", "dev_alias=gate,date_time=2026-12-17 10:00:00,alarm_type=1,capDoc=,recDoc=,",
                                 AlarmLogDbPath()), 1);
  pane_.LoadDevices();
  SelectRow(1);
  pane_.OnStartDevice();
  ASSERT_TRUE(PumpUntil([&] { return pane_.IsRowStarted(1); }));

  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "yes");
  const LPARAM window = reinterpret_cast<LPARAM>(wall_.Pane(0));
  EXPECT_EQ(SendMessageW(pane_.m_hWnd, UM_DELETE_PANE_DEVICE, 0, window), 0);
  EXPECT_EQ(Rows(), "1 dock;2 yard; ;");
  EXPECT_EQ(pane_.FindDevice("gate"), nullptr);
  EXPECT_FALSE(wall_.windows[0].playing);
  char value[512];
  EXPECT_EQ(CPublicSet::GetDataFromKey("gate", value, DeviceDbPath()), 0);
  EXPECT_EQ(CPublicSet::GetValueIndex("gate", 1, ScheduleDbPath()), nullptr);
  EXPECT_EQ(CPublicSet::GetValueIndex("gate", 2, ScheduleDbPath()), nullptr);
  EXPECT_NE(CPublicSet::GetValueIndex("gate", 1, AlarmLogDbPath()), nullptr);
  EXPECT_EQ(SendMessageW(pane_.m_hWnd, UM_DELETE_PANE_DEVICE, 0, window), 1);
  pane_.LoadDevices();
  EXPECT_EQ(Rows(), "1 dock;2 yard; ;");
}

TEST_F(DeviceListPaneTest, GroupTimersStartOnlyTheGroupsDevices) {
  pane_.StartGroupCycle();
  SendMessageW(pane_.m_hWnd, WM_TIMER, CDeviceListPane::kTimerGroupStop, 0);
  SendMessageW(pane_.m_hWnd, WM_TIMER, CDeviceListPane::kTimerGroupStart, 0);
  // Names in walk order: dock's AB, then gate's and yard's A.
  ASSERT_TRUE(PumpUntil([&] { return pane_.IsRowStarted(0); }));
  EXPECT_EQ(wall_.Started(), std::vector<std::string>{"dock"});
  SendMessageW(pane_.m_hWnd, WM_TIMER, CDeviceListPane::kTimerGroupStop, 0);
  EXPECT_TRUE(PumpUntil([&] { return !pane_.IsRowStarted(0); }));
  SendMessageW(pane_.m_hWnd, WM_TIMER, CDeviceListPane::kTimerGroupStart, 0);
  ASSERT_TRUE(PumpUntil([&] { return pane_.IsRowStarted(1) && pane_.IsRowStarted(2); }));
  std::vector<std::string> started = wall_.Started();
  std::sort(started.begin() + 1, started.end());
  EXPECT_EQ(started, (std::vector<std::string>{"dock", "gate", "yard"}));
  EXPECT_FALSE(pane_.IsRowStarted(0));
}

TEST_F(DeviceListPaneTest, AnAlarmBlinksItsRowAndTheIndicatorClickSilencesIt) {
  g_settings.sch_alaSndLen = 20;
  SelectRow(2);
  pane_.OnStartDevice();
  ASSERT_TRUE(PumpUntil([&] { return pane_.IsRowStarted(2); }));
  const LPARAM window = reinterpret_cast<LPARAM>(wall_.Pane(0));
  EXPECT_EQ(SendMessageW(pane_.m_hWnd, UM_DEVICE_ALARM, 1, window), 0);
  EXPECT_EQ(SendMessageW(pane_.m_hWnd, UM_DEVICE_ALARM, 1, 0), 1);
  SendMessageW(pane_.m_hWnd, WM_TIMER, CDeviceListPane::kTimerBlink, 0);
  SendMessageW(pane_.m_hWnd, WM_TIMER, CDeviceListPane::kTimerBlink, 0);
  EXPECT_EQ(pane_.Grid().GetItemImage(2, 3), 4);
  EXPECT_EQ(wall_.windows[0].alarming, 1);
  EXPECT_TRUE(pane_.Blink().SirenOn());
  Notify(GVN_CLICK, 2, 3);
  EXPECT_FALSE(pane_.Blink().SirenOn());
  EXPECT_EQ(ReadFileBytes(store_.Dir().File("sound.txt")).substr(0, 18), "play resource 222 ");
  Notify(GVN_DBLCLK, 2, 3);  // the alarm log: the mark goes
  EXPECT_EQ(pane_.Grid().GetItemImage(2, 3), 0);
  EXPECT_EQ(wall_.windows[0].alarming, 0);
  EXPECT_FALSE(pane_.Blink().Entry(0).active);
}

}  // namespace
