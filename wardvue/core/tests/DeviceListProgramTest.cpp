// The device list inside the running client, as a new user tries it: the devices of device.db
// listed in the control column, one started by a double click on its row plays from the
// B-series camera, stop all (after its question) ends the video, and a client that starts all
// devices with it plays them at once.
#include "ProgramFixture.h"
#include "b_camera/FakeBCamera.h"

namespace wardvue_program {
namespace {

class DeviceListProgram : public WardvueProgram {
 protected:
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

// As a new user tries it: the device of device.db is listed, a double click on its row plays it
// from the camera, and stop all (after its question) ends the video.
TEST_F(DeviceListProgram, TheDeviceListPlaysADeviceOnDoubleClickAndStopAllEndsIt) {
  fakes::FakeBCamera camera;
  ASSERT_TRUE(camera.Listening());
  WriteSettingsRecord("");
  WriteDevice("gate", camera.Port());
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "yes");
  ProgramProcess client;
  ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
  const HWND window = client.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs);
  ASSERT_NE(window, nullptr);
  HWND grid = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (grid = DeviceGrid(window)) != nullptr; }, 60000));
  EXPECT_EQ(camera.OpenConnections(fakes::Channel::kVideo), 0) << "nothing starts by itself";

  // Row 1 ("1", "gate"): 19 pixels high, the name in the second column (from x 30).
  const LPARAM onName = MAKELPARAM(80, 9);
  PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, onName);
  PostMessageW(grid, WM_LBUTTONUP, 0, onName);
  PostMessageW(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, onName);
  PostMessageW(grid, WM_LBUTTONUP, 0, onName);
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
