// The device list pane on a real dialog: rows from device.db, starting from the grid into a
// test wall's windows, the started colour when the view reports the video up, stopping,
// deleting a shown device with its periods (the alarm log stays), the group cycle by its
// timers, the alarm indicator blinking by its timer, what the operator sees of it (indicator
// pictures, colours, the drag cursor) and hears (the siren), the catalogue's dialogs opened by
// the commands, and the group and schedule name lists.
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
#include "GridNotice.h"
#include "devices/list/CDeviceListPane.h"
#include "devices/schedules/CSchTime.h"
#include "devices/list/DeviceWall.h"
#include "mfc/app/CCmdUI.h"
#include "mfc/app/CWinApp.h"
#include "mfc/controls/CListCtrl.h"
#include "panes/PaneLinks.h"
#include "res/resource.h"
#include "panelkit/records/CPublicSet.h"
#include "settings/SystemSettings.h"
#include "support/TempDir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WaitUntil;

// The fixture opens the pane as a child dialog on a plain window over a temporary record folder,
// with a wall and a dialog recorder in place of the real ones. Tests drive it by window messages,
// grid notifications and direct calls, then compare the rows, what the wall and recorder noted,
// the stored files, and the message box and sound logs named by environment variables. The wall
// answers a start with a posted message, so a row counts as started only after the test has pumped
// its queue. Both the record folder with its devices and the wall must be in place before the pane
// is created.
class DeviceListTestApp : public CWinApp {
 public:
  DeviceListTestApp() : CWinApp("WardvueDeviceListTest") {}
} g_app;

// Windows of a wall that play as soon as they are started.
class TestWall : public IDeviceWall {
 public:
  // One window of the wall. Its address doubles as the CVideoPane pointer the pane under test
  // gets, so it holds just what the tests look up afterwards.
  struct Window {
    bool playing = false;
    int alarming = 0;
    std::string device;
  };
  // A fixed array, so an element's address stays valid as a window's identity for the whole test.
  Window windows[kWindowCount];
  // Index of the next window to give out. It only rises, so a stopped window is not given out
  // again: after dock in window 0, the next two starts get 1 and 2.
  int freeFrom = 0;
  // Taken by the start, stop and playing calls and by Started(), so the lists can be read while a
  // start is under way on another thread.
  std::mutex lock;
  std::vector<std::string> started;
  std::vector<int> stopped;
  // Must be set before the first start. With a null handle PostMessageW would post to the calling
  // thread's own queue, and the pane would not hear that its video is up.
  HWND pane = nullptr;  // the view forwards "video up" there

  // The pointer is only a token: a Window's address under another type, which must not be used as
  // a real CVideoPane. Index() reverses it by pointer subtraction, so Pane(5) gives 5 back, and it
  // holds only for pointers made here.
  CVideoPane* Pane(int i) { return reinterpret_cast<CVideoPane*>(&windows[i]); }
  int Index(CVideoPane* p) { return static_cast<int>(reinterpret_cast<Window*>(p) - windows); }

  // Hands out the windows in order and returns null once all kWindowCount are taken.
  CVideoPane* AcquirePane(BOOL) override { return freeFrom < kWindowCount ? Pane(freeFrom++) : nullptr; }
  CVideoPane* GetPane(int index) override { return Pane(index); }
  int PanesPerPage() override { return 4; }
  void DeselectAll() override {}
  void SelectPane(CVideoPane*) override {}
  void ShowPage(int) override {}
  // Notes the start and marks the window playing before telling the pane, so a handler that asks
  // IsPlaying() already gets true. The inner block releases the lock before the message goes out.
  int StartVideo(CVideoPane* window, _stDEVINFO* device) override {
    {
      std::lock_guard<std::mutex> guard(lock);
      started.push_back(device->alias);
      windows[Index(window)].playing = true;
      windows[Index(window)].device = device->alias;
    }
    // Posted, not sent: the pane handles it at the next pump, after this call has returned, and a
    // start made on another thread does not wait for the pane's thread.
    PostMessageW(pane, UM_VIDEO_STATE, 2, reinterpret_cast<LPARAM>(window));
    return 1;
  }
  // Nothing is posted back, unlike at a start, so the pane has to reset the row by itself.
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
  void EndDrag() override { ++endDrags; }
  void ApplyStretchSetting() override { ++stretches; }
  int endDrags = 0;
  int stretches = 0;
  std::vector<std::string> Started() {
    std::lock_guard<std::mutex> guard(lock);
    return started;
  }
};

// The catalogue's dialogs as one line per opening.
class DialogRecorder : public IDeviceDialogs {
 public:
  std::vector<std::string> calls;
  // Writes mode, alias and page separated by spaces. An empty alias leaves two spaces in a row, as
  // in "edit 1  0" for a new device.
  void DeviceEdit(HWND, int mode, const char* alias, int page) override {
    calls.push_back("edit " + std::to_string(mode) + " " + alias + " " + std::to_string(page));
  }
  void ChangeAlias(HWND, const char* alias) override { calls.push_back(std::string("alias ") + alias); }
  void DeviceTable(HWND) override { calls.push_back("table"); }
  void DeviceGroups(HWND) override { calls.push_back("groups"); }
  void AlarmLog(HWND, const char* alias) override { calls.push_back(std::string("log ") + alias); }
  INT_PTR SystemSettings(HWND) override {
    calls.push_back("settings");
    return settingsResult;
  }
  // What the settings dialog is said to have ended with. Tests set IDOK to take the path where the
  // settings were saved.
  INT_PTR settingsResult = IDCANCEL;
};

// Handles what is queued for this thread and returns as soon as the queue is empty, without
// waiting for more. Real timers of the pane that are due get dispatched here too.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Pumps before each check, because the condition usually depends on a message that this same
// thread must dispatch. A plain wait would block the pane and run out. False when WaitUntil gives
// up.
bool PumpUntil(const std::function<bool()>& condition) {
  return WaitUntil([&] {
    Pump();
    return condition();
  });
}

// A device record as device.db stores it, tabs and spaces included. In the group text each name is
// closed by a colon: "A:" is one group, "C:A:tail" is C and A.
std::string DeviceValue(const std::string& alias, const std::string& group) {
  return "dev_series=66,dev_alias=" + alias + ",ip_domain=127.0.0.1,\t\t\t\tport=81,account=admin,"
         "passw=secret, sch_alarm=0, sch_record=0,\t\t\t\tdev_passw=,dev_id=,tel=,video_para=,group=" +
         group + ",planrec=,alarmtime=,";
}

class DeviceListPaneTest : public ::testing::Test {
 protected:
  // The three devices are saved before Create(), since tests read the rows without loading again.
  // The wall and the dialogs are set before it too, so the pane finds them from its first message
  // on.
  void SetUp() override {
    ASSERT_TRUE(store_.Made());
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", store_.Dir().File("boxes.txt").c_str());
    SetEnvironmentVariableA("WARDVUE_SEAM_SOUND_LOG", store_.Dir().File("sound.txt").c_str());
    g_language.SetPrefix('#');
    for (const char* name : {"gate", "yard", "dock"})
      ASSERT_EQ(CPublicSet::SaveToDb(name, DeviceValue(name, std::string(name) == "dock" ? "AB:" : "A:").c_str(),
                                     DeviceDbPath()), 1);
    SetDeviceWall(&wall_);
    SetDeviceDialogs(&dialogs_);
    parent_ = CreateWindowExW(0, L"STATIC", L"list", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 500,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    parentWnd_.Attach(parent_);
    ASSERT_TRUE(pane_.Create(CDeviceListPane::IDD, &parentWnd_));
    wall_.pane = pane_.m_hWnd;
  }
  // The pane goes first, while the wall and dialogs are still set, then the parent, detached so
  // that parentWnd_ keeps no handle to a destroyed window. The environment variables belong to the
  // whole process and would otherwise carry over into the next test.
  void TearDown() override {
    pane_.DestroyWindow();
    parentWnd_.Detach();
    DestroyWindow(parent_);
    SetDeviceWall(nullptr);
    SetDeviceDialogs(nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_SOUND_LOG", nullptr);
  }
  // All rows as one text, "number name;" each. The empty row at the end of the grid shows as " ;",
  // so three devices read "1 dock;2 gate;3 yard; ;".
  std::string Rows() {
    std::string text;
    for (int row = 0; row < pane_.RowCount(); ++row)
      text += pane_.RowText(row, 0).Str() + " " + pane_.RowText(row, 1).Str() + ";";
    return text;
  }
  LRESULT Notify(UINT code, int row, int col) { return NotifyFromGrid(pane_, code, row, col); }
  // Two record periods of gate's own, as its record page stores them.
  static bool StoreGatesRecordPeriods() {
    CSchTime period;
    period.SetTimes(1, 2, 3, 4, 5, 6);
    // The same text goes in twice under one key, which gives gate entries 1 and 2; the delete test
    // looks for both of them.
    const std::string value = std::string("m_type=0,dev_alias=gate, m_time_plan=") + period.ToStoredText().Str() + ",";
    return CPublicSet::InsertDb("gate", value.c_str(), ScheduleDbPath()) == 1 &&
           CPublicSet::InsertDb("gate", value.c_str(), ScheduleDbPath()) == 1;
  }
  void SelectRow(int row) { pane_.Grid().SetSelectedRange(row, 0, row, 3); }
  // Whether the menu's "start device(s) video" is enabled.
  bool StartSelectedOffered() {
    struct Item : CCmdUI {
      // BOOL is an int, so -1 can stand for "Enable was not called" and a missing handler is told
      // apart from a disabled item.
      BOOL enabled = -1;
      void Enable(BOOL on) override { enabled = on; }
    } item;
    item.m_nID = CDeviceListPane::kIdStartSelected;
    pane_.OnCmdMsg(item.m_nID, CN_UPDATE_COMMAND_UI, &item, nullptr);
    EXPECT_NE(item.enabled, -1) << "no update handler";
    return item.enabled == TRUE;
  }

  // Declared before the pane and so destroyed after it: the folder outlives everything that may
  // still use its files.
  RecordFolder store_;
  EmptyScheduleTables tables_;
  TestWall wall_;
  DialogRecorder dialogs_;
  HWND parent_ = nullptr;
  CWnd parentWnd_;
  CDeviceListPane pane_;
};

TEST_F(DeviceListPaneTest, StartFromTheGridTurnsTheRowGreenAndStopTurnsItBack) {
  // The devices were saved as gate, yard, dock; the rows come in name order.
  EXPECT_EQ(Rows(), "1 dock;2 gate;3 yard; ;");
  EXPECT_EQ(DeviceListPaneLink(), &pane_);

  Notify(GVN_DBLCLK, 1, 1);  // not the indicator: the start command on the selected row
  EXPECT_EQ(ReadFileBytes(store_.Dir().File("boxes.txt")).find("#0181") != std::string::npos, true)
      << "no row selected yet";
  SelectRow(1);
  EXPECT_TRUE(StartSelectedOffered());
  Notify(GVN_DBLCLK, 1, 1);
  // The start command alone does not turn the row: that waits for the message the wall posted.
  ASSERT_TRUE(PumpUntil([&] { return pane_.IsRowStarted(1); }));
  EXPECT_FALSE(StartSelectedOffered());
  EXPECT_EQ(wall_.Started(), std::vector<std::string>{"gate"});
  EXPECT_EQ(pane_.Grid().GetItemTextColor(1, 1), CDeviceListPane::kStartedColour);
  EXPECT_EQ(pane_.FindDevice("gate")->window, wall_.Pane(0));
  EXPECT_EQ(pane_.StartDevice("gate"), wall_.Pane(0));  // shown already: nothing new starts
  EXPECT_EQ(wall_.Started().size(), 1u);

  pane_.StopSelectedDevices();
  // Checked without pumping: stopping resets the row, its colour and the device's window before
  // the call returns.
  EXPECT_FALSE(pane_.IsRowStarted(1));
  EXPECT_EQ(pane_.Grid().GetItemTextColor(1, 1), CDeviceListPane::kIdleColour);
  EXPECT_EQ(pane_.FindDevice("gate")->window, nullptr);
  EXPECT_FALSE(wall_.windows[0].playing);
  EXPECT_TRUE(StartSelectedOffered());
}

TEST_F(DeviceListPaneTest, DeletingAShownDeviceRemovesItsRecordsButNotTheAlarmLog) {
  ASSERT_TRUE(StoreGatesRecordPeriods());
  ASSERT_EQ(CPublicSet::InsertDb("gate", "dev_alias=gate,date_time=2026-12-17 10:00:00,alarm_type=1,capDoc=,recDoc=,",
                                 AlarmLogDbPath()), 1);
  // The periods were stored after the pane had been created, so they have to be loaded before the
  // delete can be seen to remove them from memory as well.
  pane_.LoadDevices();
  double stored = 0;
  ASSERT_TRUE(CPublicSet::GetSchData("gate", 0, stored, 0)) << "the device's own periods, loaded";
  SelectRow(1);
  pane_.OnStartDevice();
  ASSERT_TRUE(PumpUntil([&] { return pane_.IsRowStarted(1); }));

  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "yes");
  const LPARAM window = reinterpret_cast<LPARAM>(wall_.Pane(0));
  // The message names the device by its window. 0 means a device was found there and handled; the
  // same message sent again below gives 1, as the window no longer shows one.
  EXPECT_EQ(SendMessageW(pane_.m_hWnd, UM_DELETE_PANE_DEVICE, 0, window), 0);
  EXPECT_EQ(Rows(), "1 dock;2 yard; ;");
  EXPECT_EQ(pane_.FindDevice("gate"), nullptr);
  EXPECT_FALSE(wall_.windows[0].playing);
  char value[512];
  EXPECT_EQ(CPublicSet::GetDataFromKey("gate", value, DeviceDbPath()), 0);
  EXPECT_EQ(CPublicSet::GetValueIndex("gate", 1, ScheduleDbPath()), nullptr);
  EXPECT_EQ(CPublicSet::GetValueIndex("gate", 2, ScheduleDbPath()), nullptr);
  EXPECT_NE(CPublicSet::GetValueIndex("gate", 1, AlarmLogDbPath()), nullptr);
  EXPECT_FALSE(CPublicSet::GetSchData("gate", 0, stored, 0)) << "a device added later under the name starts empty";
  EXPECT_EQ(SendMessageW(pane_.m_hWnd, UM_DELETE_PANE_DEVICE, 0, window), 1);
  // Loading again shows that the device is gone from the file and not just from the grid.
  pane_.LoadDevices();
  EXPECT_EQ(Rows(), "1 dock;2 yard; ;");
}

// A delete the files refuse leaves the device listed with all of its records, and says so:
// whichever of the two files refuses, neither changes. So does a refused delete of all.
TEST_F(DeviceListPaneTest, DeletesTheFilesRefuseKeepEveryRecordAndSaySo) {
  ASSERT_TRUE(StoreGatesRecordPeriods());
  pane_.LoadDevices();
  // Both files are kept as bytes, so even a record deleted and written back differently would show
  // as a change.
  const std::string schedules = ReadFileBytes(ScheduleDbPath().Str()), devices = ReadFileBytes(DeviceDbPath().Str());
  const std::string boxes = store_.Dir().File("boxes.txt");
  // Two answers for each refused delete, "yes" to the question and "ok" to the failure message:
  // two deletes of gate and one of all make six.
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "yes,ok,yes,ok,yes,ok");
  for (const CString& refusing : {ScheduleDbPath(), DeviceDbPath()}) {
    SCOPED_TRACE(refusing.Str());
    // Cleared for each round, or the first round's message would satisfy the check of the second.
    DeleteFileA(boxes.c_str());
    ASSERT_TRUE(RecordFolder::BlockWrites(refusing));
    SelectRow(1);
    pane_.OnDeleteSelected();
    RecordFolder::UnblockWrites(refusing);
    EXPECT_NE(ReadFileBytes(boxes).find("gate\r\n"), std::string::npos) << ReadFileBytes(boxes);
    EXPECT_EQ(Rows(), "1 dock;2 gate;3 yard; ;");
    EXPECT_NE(pane_.FindDevice("gate"), nullptr);
    EXPECT_EQ(ReadFileBytes(ScheduleDbPath().Str()), schedules);
    EXPECT_EQ(ReadFileBytes(DeviceDbPath().Str()), devices);
  }

  ASSERT_TRUE(RecordFolder::BlockWrites(DeviceDbPath()));
  pane_.OnDeleteAll();
  RecordFolder::UnblockWrites(DeviceDbPath());
  EXPECT_NE(ReadFileBytes(boxes).find("#0392"), std::string::npos) << ReadFileBytes(boxes);
  EXPECT_EQ(Rows(), "1 dock;2 gate;3 yard; ;");
  EXPECT_EQ(ReadFileBytes(ScheduleDbPath().Str()), schedules);
  EXPECT_EQ(ReadFileBytes(DeviceDbPath().Str()), devices);
}

TEST_F(DeviceListPaneTest, GroupTimersStartOnlyTheGroupsDevices) {
  pane_.StartGroupCycle();
  // The ticks are sent by hand in the order of the cycle, stop and then start, so the test does
  // not wait for the real intervals.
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
  // The first entry is dock, from the earlier group. Only the rest is sorted, because gate and
  // yard start together and may be noted in either order.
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
  // No window, so no device to mark: 1, where the known window gave 0.
  EXPECT_EQ(SendMessageW(pane_.m_hWnd, UM_DEVICE_ALARM, 1, 0), 1);
  // Two ticks bring the indicator to the alarm picture. The device is row 2 of the grid but shows
  // in window 0 of the wall, hence the different indexes below.
  SendMessageW(pane_.m_hWnd, WM_TIMER, CDeviceListPane::kTimerBlink, 0);
  SendMessageW(pane_.m_hWnd, WM_TIMER, CDeviceListPane::kTimerBlink, 0);
  EXPECT_EQ(pane_.Grid().GetItemImage(2, 3), 4);
  EXPECT_EQ(wall_.windows[0].alarming, 1);
  EXPECT_TRUE(pane_.Blink().SirenOn());
  // A single click on the indicator column stops only the sound; the mark stays until the double
  // click further down.
  Notify(GVN_CLICK, 2, 3);
  EXPECT_FALSE(pane_.Blink().SirenOn());
  EXPECT_EQ(ReadFileBytes(store_.Dir().File("sound.txt")).substr(0, 18), "play resource 222 ");
  Notify(GVN_DBLCLK, 2, 3);  // the alarm log: the mark goes
  EXPECT_EQ(pane_.Grid().GetItemImage(2, 3), 0);
  EXPECT_EQ(wall_.windows[0].alarming, 0);
  EXPECT_FALSE(pane_.Blink().Entry(0).active);
}

// Draws one image of the list on white and says which colours show.
struct ImageColours {
  bool white = true;  // nothing but white
  bool red = false;
  bool blue = false;
  bool black = false;
};

ImageColours DrawImage(CImageList& images, int image) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's DC: a new memory DC holds a one-pixel monochrome bitmap, and a bitmap
  // compatible with that would have no colours to find.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 16);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all = {0, 0, 32, 16};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Drawn transparent over white, so masked pixels stay white and an image with nothing in it
  // leaves the whole area white.
  ImageList_Draw(images.GetSafeHandle(), image, dc, 0, 0, ILD_TRANSPARENT);
  ImageColours seen;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
      if (c != RGB(255, 255, 255)) seen.white = false;
      // Ranges instead of exact values, so shades count too: RGB(200, 30, 30) is red, RGB(200,
      // 100, 30) only makes the image not white.
      if (r > 180 && g < 60 && b < 60) seen.red = true;
      if (b > 180 && r < 80) seen.blue = true;
      if (r < 40 && g < 40 && b < 40) seen.black = true;
    }
  // The bitmap must leave the DC before it is deleted, as a selected bitmap cannot be.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return seen;
}

TEST_F(DeviceListPaneTest, TheIndicatorShowsItsPicturesAndTheSirenIsInTheProgram) {
  CImageList& images = pane_.IndicatorImages();
  ASSERT_EQ(pane_.Grid().GetImageList(), &images);
  ASSERT_EQ(images.GetImageCount(), 5);
  IMAGEINFO info = {};
  ASSERT_TRUE(images.GetImageInfo(4, &info));
  EXPECT_EQ(info.rcImage.right - info.rcImage.left, 32);
  EXPECT_EQ(info.rcImage.bottom - info.rcImage.top, 16);
  // Blinking alternates the alarm light with the empty image; white is see-through.
  const ImageColours empty = DrawImage(images, CDeviceListPane::kImageEmpty);
  const ImageColours light = DrawImage(images, CDeviceListPane::kImageAlarm);
  EXPECT_TRUE(empty.white);
  EXPECT_TRUE(light.red);
  const ImageColours pictogram = DrawImage(images, 1), dot = DrawImage(images, 2), both = DrawImage(images, 3);
  EXPECT_TRUE(pictogram.black && !pictogram.blue);
  EXPECT_TRUE(dot.blue && !dot.black);
  EXPECT_TRUE(both.black && both.blue);
  for (int row = 0; row + 1 < pane_.RowCount(); ++row) EXPECT_EQ(pane_.Grid().GetItemImage(row, 3), 0) << row;

  // The siren the blink asks for without a sound file: a PCM wave the program carries.
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(CDeviceListPane::kSirenId), L"WAVE");
  ASSERT_NE(found, nullptr);
  const auto* wave = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  // 44 bytes is the size of the plain PCM wave header, so more than that means there are samples
  // behind it.
  ASSERT_GT(SizeofResource(nullptr, found), 44u);
  EXPECT_EQ(std::string(wave, 4), "RIFF");
  EXPECT_EQ(std::string(wave + 8, 8), "WAVEfmt ");
  // The format tag: 12 bytes of RIFF header and 8 of the "fmt " chunk's own header put it at
  // offset 20.
  EXPECT_EQ(*reinterpret_cast<const WORD*>(wave + 20), 1) << "PCM";
}

TEST_F(DeviceListPaneTest, ADraggedDeviceShowsTheNoCursorUntilEscOrRelease) {
  // Sends what Windows sends when the mouse moves over the client area, then reads which cursor
  // the pane has set.
  const auto cursorOverPane = [&] {
    SendMessageW(pane_.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(pane_.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  const HCURSOR no = LoadCursorA(nullptr, IDC_NO);
  EXPECT_NE(cursorOverPane(), no);
  Notify(GVN_BEGINDRAG, 1, 1);
  EXPECT_TRUE(pane_.IsDraggingDevice());
  EXPECT_EQ(pane_.GetDraggedAlias(), "gate");
  EXPECT_EQ(cursorOverPane(), no);

  MSG escape = {pane_.Grid().m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(pane_.PreTranslateMessage(&escape));
  EXPECT_FALSE(pane_.IsDraggingDevice());
  EXPECT_EQ(wall_.endDrags, 1) << "the view ends its side of the drag too";
  EXPECT_EQ(cursorOverPane(), LoadCursorA(nullptr, IDC_ARROW));

  Notify(GVN_BEGINDRAG, 0, 1);
  // A release over the pane itself ends the drag on the pane's side only: the wall's count stays
  // at the 1 from Esc.
  SendMessageW(pane_.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(pane_.IsDraggingDevice());
  EXPECT_EQ(wall_.endDrags, 1);

  // Enter and Esc never close (hide) the pane.
  pane_.ShowWindow(SW_SHOW);
  MSG enter = {pane_.Grid().m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_TRUE(pane_.PreTranslateMessage(&enter));
  // IDOK and IDCANCEL are what a dialog gets for Enter and Esc, and the usual answer to either is
  // to close.
  SendMessageW(pane_.m_hWnd, WM_COMMAND, IDOK, 0);
  SendMessageW(pane_.m_hWnd, WM_COMMAND, IDCANCEL, 0);
  Pump();
  EXPECT_TRUE(IsWindow(pane_.m_hWnd) && IsWindowVisible(pane_.m_hWnd));

  // A shown device is not dragged.
  SelectRow(1);
  pane_.OnStartDevice();
  ASSERT_TRUE(PumpUntil([&] { return pane_.IsRowStarted(1); }));
  Notify(GVN_BEGINDRAG, 1, 1);
  EXPECT_FALSE(pane_.IsDraggingDevice());
}

TEST_F(DeviceListPaneTest, NotesAreBlueOverThePaneAndTipsComeFromTheStringTable) {
  HDC dc = CreateCompatibleDC(nullptr);
  // An unusual colour as a marker: if it is still there after the message, the pane left that
  // control's text alone, as it must for the filter box.
  SetTextColor(dc, RGB(1, 2, 3));
  const LRESULT brush = SendMessageW(pane_.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(GetDlgItem(pane_.m_hWnd, IDC_DEVICE_NOTE2)));
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(HOLLOW_BRUSH));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 68, 208));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  SetTextColor(dc, RGB(1, 2, 3));
  SendMessageW(pane_.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(GetDlgItem(pane_.m_hWnd, IDC_DEVICE_FILTER)));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  DeleteDC(dc);

  EXPECT_EQ(CDeviceListPane::ControlTipText(IDS_ABOUT_VERSION), "Wardvue  Ver");
  EXPECT_EQ(CDeviceListPane::ControlTipText(CDeviceListPane::kGridId), "");
}

TEST_F(DeviceListPaneTest, CommandsOpenTheCataloguesDialogs) {
  struct Case {
    UINT command;
    int selectedRow;  // -1 none
    const char* opened;  // "" nothing, the box "#0181" instead
  } const cases[] = {
      {CDeviceListPane::kIdAdd, -1, "edit 1  0"},
      {CDeviceListPane::kIdAddMenu, -1, "edit 1  0"},
      {CDeviceListPane::kIdModify, 1, "edit 2 gate 0"},
      {CDeviceListPane::kIdModifyMenu, 1, "edit 2 gate 0"},
      {CDeviceListPane::kIdModifyTool, 2, "edit 2 yard 0"},
      {CDeviceListPane::kIdModifyRecordPage, 0, "edit 2 dock 2"},
      {CDeviceListPane::kIdRename, 2, "alias yard"},
      {CDeviceListPane::kIdSearch, -1, "table"},
      {CDeviceListPane::kIdSettings, -1, "settings"},
      {CDeviceListPane::kIdModify, 3, ""},  // the empty row last
      {CDeviceListPane::kIdRename, 3, ""},
      {CDeviceListPane::kIdModifyRecordPage, 3, ""},
  };
  for (const Case& c : cases) {
    dialogs_.calls.clear();
    DeleteFileA(store_.Dir().File("boxes.txt").c_str());
    // -1 leaves the previous case's selection as it is, so the search command runs with row 2
    // still selected.
    if (c.selectedRow >= 0)
      SelectRow(c.selectedRow);
    SendMessageW(pane_.m_hWnd, WM_COMMAND, c.command, 0);
    if (*c.opened) {
      EXPECT_EQ(dialogs_.calls, std::vector<std::string>{c.opened}) << c.command;
    } else {
      EXPECT_TRUE(dialogs_.calls.empty()) << c.command;
      EXPECT_NE(ReadFileBytes(store_.Dir().File("boxes.txt")).find("#0181"), std::string::npos) << c.command;
    }
  }
  EXPECT_EQ(wall_.stretches, 0) << "settings not saved";
  dialogs_.settingsResult = IDOK;
  SendMessageW(pane_.m_hWnd, WM_COMMAND, CDeviceListPane::kIdSettings, 0);
  EXPECT_EQ(wall_.stretches, 1);
  dialogs_.calls.clear();
  pane_.ShowGroupDialog();
  SelectRow(0);
  pane_.OnStartDevice();
  ASSERT_TRUE(PumpUntil([&] { return pane_.IsRowStarted(0); }));
  EXPECT_EQ(SendMessageW(pane_.m_hWnd, UM_MODIFY_PANE_DEVICE, 0, reinterpret_cast<LPARAM>(wall_.Pane(0))), 0);
  // Window 5 was not given to any device, so the request is refused with 1 and no dialog line is
  // added.
  EXPECT_EQ(SendMessageW(pane_.m_hWnd, UM_MODIFY_PANE_DEVICE, 0, reinterpret_cast<LPARAM>(wall_.Pane(5))), 1);
  EXPECT_EQ(dialogs_.calls, (std::vector<std::string>{"groups", "edit 2 dock 0"}));

  g_ptzPanelActive = 1;
  SendMessageW(pane_.m_hWnd, UM_PANEL_ACTIVATED, 0, 0);
  EXPECT_EQ(g_ptzPanelActive, 0);
}

TEST_F(DeviceListPaneTest, NameListsHoldTheGroupsAndTheSchedulesPastHoles) {
  ASSERT_EQ(CPublicSet::SaveToDb("pier", DeviceValue("pier", "C:A:tail").c_str(), DeviceDbPath()), 1);
  pane_.LoadDevices();
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 200), &parentWnd_, 77));
  list.InsertColumn(0, "#", LVCFMT_LEFT, 40);
  list.InsertColumn(1, "name", LVCFMT_LEFT, 100);
  const auto listed = [&] {
    std::string text;
    for (int i = 0; i < list.GetItemCount(); ++i)
      text += list.GetItemText(i, 0).Str() + " " + list.GetItemText(i, 1).Str() + ";";
    return text;
  };
  // Devices in name order: dock AB, gate A, pier C and A, yard A; text after the last ':' is
  // no group.
  pane_.FillNameList(&list, CDeviceListPane::kListGroups);
  // The groups met are AB, A, C, A, A; a repeated one is listed once, at its first place.
  EXPECT_EQ(listed(), "1 AB;2 A;3 C;");
  // The pane's own list holds the same names in the opposite order, the last one found first.
  EXPECT_EQ(pane_.NameList(), (std::vector<CString>{"C", "A", "AB"}));

  CSchTime period;
  period.SetTimes(8, 0, 0, 9, 0, 0);
  for (const char* name : {"morning", "noon", "evening", "night"})
    ASSERT_EQ(CPublicSet::InsertSchData(name, period.AsDouble(), 0), 1);
  ASSERT_EQ(CPublicSet::InsertSchData("door", period.AsDouble(), 1), 1);
  CPublicSet::SchReset(0, "noon");  // leaves an empty entry before "night"
  pane_.FillNameList(&list, CDeviceListPane::kListRecordSchedules);
  // The hole left by "noon" is passed over and takes no number, so evening is 2 and night 3. The
  // door schedule is of the other kind and appears only in the alarm list.
  EXPECT_EQ(listed(), "1 morning;2 evening;3 night;");
  pane_.FillNameList(&list, CDeviceListPane::kListAlarmSchedules);
  EXPECT_EQ(listed(), "1 door;");
  list.DestroyWindow();
}

}  // namespace
