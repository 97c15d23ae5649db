// The device list inside the running client, as a new user tries it: the devices of device.db
// listed in the control column, one started by a double click on its row plays from the
// B-series camera, stop all (after its question) ends the video, F2 and F4 snap and record the
// window clicked last, a click on a window selects its device's row, and a client that starts
// all devices with it plays them at once.
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "b_camera/FakeBCamera.h"

namespace wardvue_program {
namespace {

// The device list's grid in the running client: the control column's pane, found by its id.
HWND DeviceGrid(HWND frame) {
  struct Search {
    HWND grid = nullptr;
  } search;
  EnumChildWindows(
      frame,
      [](HWND child, LPARAM param) -> BOOL {
        if (GetDlgCtrlID(child) != 292 || !IsWindowVisible(child)) return TRUE;
        reinterpret_cast<Search*>(param)->grid = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.grid;
}

class DeviceListProgram : public WardvueProgram {
 protected:
  // Starts the client; its frame and the device list's grid once they are there, else nulls.
  void StartClient(ProgramProcess& client, HWND& frame, HWND& grid) {
    frame = grid = nullptr;
    if (!client.Start(dir_.Path(), "Wardvue.exe")) return;
    frame = client.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs);
    if (frame) WaitFor([&] { return (grid = DeviceGrid(frame)) != nullptr; }, 60000);
  }
  void WriteDevice(const std::string& alias, int port) {
    WithRecordStore(Folder(), [&] {
      ASSERT_EQ(CPublicSet::SaveToDb(alias.c_str(), DeviceRecord(alias, port).c_str(),
                                     (Folder() + "\\Msg_db\\device.db").c_str()), 1);
    });
  }
  static std::string DeviceRecord(const std::string& alias, int port);
};

std::string DeviceListProgram::DeviceRecord(const std::string& alias, int port) {
  return "dev_series=66,dev_alias=" + alias + ",ip_domain=127.0.0.1,\t\t\t\tport=" + std::to_string(port) +
         ",account=admin,passw=secret, sch_alarm=0, sch_record=0,\t\t\t\tdev_passw=,dev_id=,tel=,"
         "video_para=,group=,planrec=,alarmtime=,";
}

// A double click on a row's name starts its device (rows are 19 pixels high, from 0).
void DoubleClickRow(HWND grid, int row) {
  const LPARAM onName = MAKELPARAM(80, 19 * row + 9);
  PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, onName);
  PostMessageW(grid, WM_LBUTTONUP, 0, onName);
  PostMessageW(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, onName);
  PostMessageW(grid, WM_LBUTTONUP, 0, onName);
}

// As a new user tries it: the device of device.db is listed, a double click on its row plays it
// from the camera, and stop all (after its question) ends the video.
TEST_F(DeviceListProgram, TheDeviceListPlaysADeviceOnDoubleClickAndStopAllEndsIt) {
  fakes::FakeBCamera camera;
  ASSERT_TRUE(camera.Listening());
  WriteSettingsRecord("");
  WriteDevice("gate", camera.Port());
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "yes");
  ProgramProcess client;
  HWND window = nullptr, grid = nullptr;
  StartClient(client, window, grid);
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
  ASSERT_TRUE(window && grid);
  EXPECT_EQ(camera.OpenConnections(fakes::Channel::kVideo), 0) << "nothing starts by itself";

  // Row 1 ("1", "gate"), the name in the second column (from x 30).
  DoubleClickRow(grid, 0);
  ASSERT_TRUE(WaitFor([&] { return camera.OpenConnections(fakes::Channel::kVideo) == 1; }, kStartMs))
      << ReadFileBytes(Boxes());
  const uint64_t frames = camera.FramesSent();
  EXPECT_TRUE(WaitFor([&] { return camera.FramesSent() > frames + 5; }, 60000));

  PostMessageW(window, WM_COMMAND, 32807, 0);  // stop all video
  EXPECT_TRUE(WaitFor([&] { return camera.OpenConnections(fakes::Channel::kVideo) == 0; }, 60000));
  EXPECT_NE(ReadFileBytes(Boxes()).find("stop the video of all devices?"), std::string::npos)
      << ReadFileBytes(Boxes());
  client.End();
}

// A device.db cut short (as a full disk or another program may leave it): the client names it
// once at start, works with the devices it can read, and writes nothing over it, not even when
// all devices are deleted.
TEST_F(DeviceListProgram, ADamagedDeviceFileIsNamedOnceAndNeverWrittenOver) {
  WriteSettingsRecord("");
  WriteDevice("gate", 80);
  WriteDevice("yard", 81);
  const std::string path = Folder() + "\\Msg_db\\device.db";
  const std::string damaged = ReadFileBytes(path).substr(0, 4 + 532 + 300);
  ASSERT_TRUE(WriteFileBytes(path, damaged));
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "ok,yes,ok");
  ProgramProcess client;
  ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
  const HWND window = client.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs);
  ASSERT_NE(window, nullptr);
  const std::string named = "Msg_db\\device.db";
  ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(Boxes()).find(named) != std::string::npos; }, 60000))
      << ReadFileBytes(Boxes());
  PostMessageW(window, WM_COMMAND, 32809, 0);  // delete all devices, and Yes
  EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(Boxes()).find("nothing was changed") != std::string::npos; }, 60000))
      << ReadFileBytes(Boxes());
  client.End();
  const std::string boxes = ReadFileBytes(Boxes());
  EXPECT_EQ(boxes.find(named, boxes.find(named) + 1), std::string::npos) << "named once: " << boxes;
  EXPECT_EQ(ReadFileBytes(path), damaged);
}

// The window the operator clicked last: F2 takes its snapshot (the snapshot dialog shows it), F4
// starts its recording and F4 again ends it, wherever the keyboard is.
TEST_F(DeviceListProgram, F2SnapsAndF4StartsAndStopsTheRecordingOfTheClickedWindow) {
  fakes::FakeBCamera camera;
  ASSERT_TRUE(camera.Listening());
  WriteSettingsRecord("");
  WriteDevice("gate", camera.Port());
  ProgramProcess client;
  HWND window = nullptr, grid = nullptr;
  StartClient(client, window, grid);
  ASSERT_TRUE(window && grid);
  DoubleClickRow(grid, 0);
  const uint64_t frames = camera.FramesSent();
  ASSERT_TRUE(WaitFor([&] { return camera.FramesSent() > frames + 5; }, kStartMs)) << ReadFileBytes(Boxes());
  const HWND view = VideoView(window);
  PostClick(view, 40, 40);  // the first window, which plays the device

  // The keys typed while the device list has the keyboard.
  PostKey(grid, VK_F2);
  const std::string snaps = dir_.File("Snap\\gate\\");
  const HWND dialog = client.WaitForWindow("gate-Snapshots", kStartMs, L"#32770");
  ASSERT_NE(dialog, nullptr) << ReadFileBytes(Boxes());
  EXPECT_EQ(FilesMatching(snaps + "M*.jpg").size(), 1u);
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, kStartMs));

  const std::string records = dir_.File("Record\\gate\\");
  PostKey(grid, VK_F4);
  std::vector<std::string> files;
  ASSERT_TRUE(WaitFor([&] { return (files = FilesMatching(records + "M*.avi")).size() == 1; }, kStartMs))
      << ReadFileBytes(Boxes());
  PostKey(view, VK_F4);
  // The file is closed with its index once the recording ends.
  EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(records + files[0]).find("idx1") != std::string::npos; }, kStartMs));
  EXPECT_EQ(ReadFileBytes(Boxes()), "");
  client.End();
}

// A click on a video window selects its device's row, so the list's commands act on that
// device and not on the row clicked before.
TEST_F(DeviceListProgram, AClickOnAWindowSelectsItsDeviceForTheListsCommands) {
  fakes::FakeBCamera first, second;
  ASSERT_TRUE(first.Listening() && second.Listening());
  WriteSettingsRecord("");
  WriteDevice("alpha", first.Port());
  WriteDevice("beta", second.Port());
  ProgramProcess client;
  HWND window = nullptr, grid = nullptr;
  StartClient(client, window, grid);
  ASSERT_TRUE(window && grid);
  // One after the other, so alpha plays in window 1 and beta in window 2.
  DoubleClickRow(grid, 0);
  ASSERT_TRUE(WaitFor([&] { return first.OpenConnections(fakes::Channel::kVideo) == 1; }, kStartMs))
      << ReadFileBytes(Boxes());
  DoubleClickRow(grid, 1);
  ASSERT_TRUE(WaitFor([&] { return second.OpenConnections(fakes::Channel::kVideo) == 1; }, kStartMs))
      << ReadFileBytes(Boxes());

  PostClick(grid, 80, 9);  // alpha's row
  const HWND view = VideoView(window);
  RECT area{};
  GetClientRect(view, &area);
  PostClick(view, area.right * 3 / 4, 40);  // window 2, beta's
  constexpr UINT kModifyDevice = 32810;
  PostMessageW(window, WM_COMMAND, kModifyDevice, 0);
  const HWND modify = client.WaitForWindow("Modify device info", kStartMs, L"#32770");
  ASSERT_NE(modify, nullptr) << ReadFileBytes(Boxes());
  constexpr int kNameField = 270;
  EXPECT_EQ(GetText(GetDlgItem(modify, kNameField)), "beta");
  PostMessageW(modify, WM_COMMAND, IDCANCEL, 0);
  client.End();
}

// The demo's way: a client set to start all devices with it plays the listed device at once.
TEST_F(DeviceListProgram, AClientThatStartsAllDevicesPlaysTheListedDeviceAtOnce) {
  fakes::FakeBCamera camera;
  ASSERT_TRUE(camera.Listening());
  WriteSettingsRecord("");
  WithRecordStore(Folder(), [&] {
    ASSERT_EQ(CPublicSet::UpdateSetValue("1", "CtrlBit", std::to_string(10 | CTRL_START_ALL).c_str(), DeviceParamPath(), 0), 1);
  });
  WriteDevice("demo", camera.Port());
  ProgramProcess client;
  ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
  ASSERT_NE(client.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs), nullptr);
  EXPECT_TRUE(WaitFor([&] { return camera.OpenConnections(fakes::Channel::kVideo) == 1; }, kStartMs))
      << ReadFileBytes(Boxes());
  client.End();
}

}  // namespace
}  // namespace wardvue_program
