// The control column's panes inside the running client, as a new user tries them with a
// B-series camera that plays from the start: the schedule lists filled from the schedule file,
// the video settings and PTZ tabs' texts, the PTZ arrows for the window already selected, the
// video view's preset keys, and the device bar's buttons and drop-down menu, checked on the
// camera's request log and on device.db.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "b_camera/FakeBCamera.h"
#include "devices/list/CDeviceRecords.h"
#include "devices/schedules/CSchTime.h"

namespace wardvue_program {
namespace {

constexpr int kPtzUp = 1044;
constexpr int kPtzSetPreset = 401;
constexpr int kPageApply = 1072;
constexpr int kControlToolBar = 0xE800;
constexpr UINT kDeleteDevices = 32798;
constexpr UINT kStartDevices = 32803;
constexpr UINT kStopDevices = 32804;

// The shown control of that id anywhere under parent (the settings pages sit in a tab control).
HWND ShownDescendant(HWND parent, int id) {
  struct Search {
    int id;
    HWND found = nullptr;
  } search{id};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (GetDlgCtrlID(child) != s->id || !IsWindowVisible(child)) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A popup menu the window's process shows; null when none is shown.
HWND ShownMenuOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  for (HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu;
       menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(menu, &owner);
    if (owner == process && IsWindowVisible(menu)) return menu;
  }
  return nullptr;
}

// The decoder-control commands the camera received, in order.
std::vector<std::string> DecoderCommands(const fakes::FakeBCamera& camera) {
  std::vector<std::string> commands;
  for (const std::string& request : camera.HttpRequests()) {
    const size_t at = request.find("decoder_control.cgi?command=");
    if (at == std::string::npos) continue;
    const size_t start = at + std::strlen("decoder_control.cgi?");
    commands.push_back(request.substr(start, request.find('&', start) - start));
  }
  return commands;
}

// The client's keys, delivered so that no other program's window can take them: real input
// goes to whichever window is in front, and parallel tests bring theirs up at any time. The
// keys are posted to the view and go through the client's message loop as typed keys do; for
// the while, this thread shares the client's input state, so the client reads Ctrl as held.
class KeysWithControl {
 public:
  explicit KeysWithControl(HWND window) : clientThread_(GetWindowThreadProcessId(window, nullptr)) {
    MSG none;
    PeekMessageW(&none, nullptr, 0, 0, PM_NOREMOVE);  // the queue an attached input needs
    attached_ = AttachThreadInput(GetCurrentThreadId(), clientThread_, TRUE) != FALSE;
    if (attached_) HoldControl(0x80);
  }
  ~KeysWithControl() {
    if (!attached_) return;
    HoldControl(0);
    AttachThreadInput(GetCurrentThreadId(), clientThread_, FALSE);
  }
  KeysWithControl(const KeysWithControl&) = delete;
  KeysWithControl& operator=(const KeysWithControl&) = delete;

  bool Ready() const { return attached_; }
  static void Press(HWND target, WORD key) {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
  }

 private:
  static void HoldControl(BYTE state) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = state;
    SetKeyboardState(keys);
  }

  DWORD clientThread_;
  bool attached_ = false;
};

HWND FocusOfThreadOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

class PanesProgram : public WardvueProgram {
 protected:
  // A device of the camera, in group "yard", started with the client; a record schedule
  // "night" and an alarm schedule "day" in the schedule file.
  void WriteRecords(int port) {
    WriteSettingsRecord("");
    CSchTime period;
    period.SetTimes(1, 0, 0, 2, 0, 0);
    const std::string plan = std::string(" m_time_plan=") + period.ToStoredText().Str() + ",";
    WithRecordStore(Folder(), [&] {
      ASSERT_EQ(CPublicSet::UpdateSetValue("1", "CtrlBit", std::to_string(10 | CTRL_START_ALL).c_str(), DeviceParamPath(), 0), 1);
      ASSERT_EQ(CPublicSet::SaveToDb("gate", ("dev_series=66,dev_alias=gate,ip_domain=127.0.0.1,port=" + std::to_string(port) +
                                              ",account=admin,passw=secret,tel=,video_para=,group=yard:,planrec=night:,alarmtime=day:,").c_str(),
                                     DeviceDbPath()), 1);
      ASSERT_EQ(CPublicSet::InsertDb("night", ("m_type=0,dev_alias=night," + plan).c_str(), ScheduleDbPath()), 1);
      ASSERT_EQ(CPublicSet::InsertDb("day", ("m_type=1,dev_alias=day," + plan).c_str(), ScheduleDbPath()), 1);
    });
  }

  std::string StoredPresets() {
    std::string tel;
    WithRecordStore(Folder(), [&] {
      char value[2048] = {};
      if (CPublicSet::GetDataFromKey("gate", value, DeviceDbPath()) > 0)
        tel = CPublicSet::GetFieldValue("tel", value).Str();
    });
    return tel;
  }
};

TEST_F(PanesProgram, ListsFillAndThePtzArrowsAndPresetKeysReachTheCameraOfTheSelectedWindow) {
  fakes::FakeBCamera camera;
  ASSERT_TRUE(camera.Listening());
  WriteRecords(camera.Port());
  ProgramProcess client;
  ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
  const HWND window = client.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitFor([&] { return camera.OpenConnections(fakes::Channel::kVideo) == 1; }, kStartMs))
      << ReadFileBytes(Boxes());

  const HWND column = ControlColumn(window);
  HWND list = nullptr, ptz = nullptr;
  for (HWND child = GetWindow(column, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgItem(child, 292)) list = child;
    if (GetDlgItem(child, kPtzUp)) ptz = child;
  }
  const HWND names = GetDlgItem(column, 1024);
  ASSERT_TRUE(list && ptz && names);
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(list) != FALSE; }));
  const ControlColumnTabs tabs(column, list);

  // The schedule lists come from the schedule file the client read at start.
  tabs.Click(4, true);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(names) && SendMessageW(names, LVM_GETITEMCOUNT, 0, 0) == 1; }));
  tabs.Click(5, true);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(names) && SendMessageW(names, LVM_GETITEMCOUNT, 0, 0) == 1; }));
  tabs.Click(0, false);
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(list) != FALSE; }));

  // The device plays in the first window, selected from the start: the video settings tab shows
  // its B-series page and the PTZ tab drives it without another click on it, both in the
  // language file's words.
  tabs.Click(1, true);
  HWND apply = nullptr;
  EXPECT_TRUE(WaitFor([&] { return (apply = ShownDescendant(column, kPageApply)) != nullptr; }));
  if (apply) {
    EXPECT_EQ(GetText(apply), "Apply");
  }
  // The tab takes the selected window's state when it is shown, and the window counts as
  // playing only once the camera's start has returned, which on a busy machine can be long
  // after the video connection opened: until then the tab is shown again now and then.
  const HWND up = GetDlgItem(ptz, kPtzUp);
  const ULONGLONG playingBy = GetTickCount64() + 60000;
  tabs.Click(2, true);
  while (!WaitFor([&] { return IsWindowVisible(ptz) && IsWindowEnabled(up); }, 5000) && GetTickCount64() < playingBy) {
    tabs.Click(1, false);
    tabs.Click(2, true);
  }
  ASSERT_TRUE(IsWindowVisible(ptz) && IsWindowEnabled(up))
      << "PTZ pane shown: " << IsWindowVisible(ptz) << ", up enabled: " << IsWindowEnabled(up);
  EXPECT_EQ(GetText(GetDlgItem(ptz, kPtzSetPreset)), "Set");
  PostMessageW(up, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  PostMessageW(up, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  EXPECT_TRUE(WaitFor([&] { return DecoderCommands(camera).size() >= 2; }, 60000));
  EXPECT_EQ(DecoderCommands(camera), (std::vector<std::string>{"command=2", "command=3"}));

  // The video view's keys: a click on the window gives the view the keyboard; Ctrl+F4 sets
  // preset 3 (kept in "tel"), Ctrl+4 calls it.
  const HWND view = VideoView(window);
  SendMessageW(view, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
  PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
  EXPECT_TRUE(WaitFor([&] { return FocusOfThreadOf(window) == view; }));
  {
    KeysWithControl keys(window);
    ASSERT_TRUE(keys.Ready());
    keys.Press(view, VK_F4);
    EXPECT_TRUE(WaitFor([&] { return DecoderCommands(camera).size() >= 3; }, 60000));
    EXPECT_TRUE(WaitFor([&] { return StoredPresets() == "8"; }, 60000)) << StoredPresets();
    keys.Press(view, '4');
    EXPECT_TRUE(WaitFor([&] { return DecoderCommands(camera).size() >= 4; }, 60000));
  }
  EXPECT_EQ(DecoderCommands(camera), (std::vector<std::string>{"command=2", "command=3", "command=33", "command=32"}));

  // The device bar: the frame's idle update greys "start" while the selected device plays (the
  // device list's own rule) but leaves delete and stop, which only the column carries out,
  // usable. The arrow beside stop (the bar's last button) opens its menu; its second item stops
  // all video once the operator says yes.
  tabs.Click(0, false);
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(list) != FALSE; }));
  HWND bar = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (bar = ShownDescendant(column, kControlToolBar)) != nullptr; }));
  EXPECT_TRUE(WaitFor([&] { return !SendMessageW(bar, TB_ISBUTTONENABLED, kStartDevices, 0); }));
  EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONENABLED, kDeleteDevices, 0));
  EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONENABLED, kStopDevices, 0));
  RECT barArea{};
  GetClientRect(bar, &barArea);
  PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(barArea.right - 4, barArea.bottom / 2));
  HWND menu = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (menu = ShownMenuOf(window)) != nullptr; }));
  for (UINT key : {VK_DOWN, VK_DOWN, VK_RETURN}) PostMessageW(menu, WM_KEYDOWN, key, 0);
  EXPECT_TRUE(WaitFor([&] { return camera.OpenConnections(fakes::Channel::kVideo) == 0; }, 60000));
  client.End();
}

}  // namespace
}  // namespace wardvue_program
