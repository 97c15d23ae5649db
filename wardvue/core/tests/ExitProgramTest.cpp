// Wardvue.exe closing while one of its threads is held up by a peer that stalls: a camera that
// stops answering (its login, tried again, gets no answer), a recording whose disk writes stall,
// a cruise whose preset call does not return. The client still ends within its bound, and no
// thread of it reaches freed memory: the host test that runs this program has Wine check the
// heap meanwhile (exit_heap_test.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "b_camera/FakeBCamera.h"
#include "res/panes_ids.h"
#include "res/wall_ids.h"

namespace wardvue_program {
namespace {

// From the close request to the end of the process, on a busy machine: the stop of every
// device (a stalled one gives up within the module's own bounds), then the view's, the device
// list's and the wall's threads, each waited for within its bound.
constexpr DWORD kExitBoundMs = 60000;

constexpr int kPlayingBits = CTRL_RECONNECT | CTRL_START_ALL;

class ExitProgram;

struct Stall {
  const char* name;
  // Makes the client's folder ready for the case (settings, device, modules, seams).
  void (ExitProgram::*prepare)();
  // With the device playing: holds one of the client's threads.
  void (ExitProgram::*hold)(HWND frame);
};

class ExitProgram : public WardvueProgram, public ::testing::WithParamInterface<Stall> {
 public:
  void SilentCamera() {
    PlayAtStart("");
    WriteDevice(camera_.Port(), 0);
  }
  void LoginTriedAgainGetsNoAnswer(HWND) {
    const size_t logins = Logins();
    camera_.SetSilent(true);
    camera_.DropVideo();
    ASSERT_TRUE(WaitFor([&] { return Logins() > logins; }, kStartMs)) << "the module logs in again";
  }

  void StallingDisk() {
    PlayAtStart(dir_.Path());
    WriteDevice(camera_.Port(), 0);
    ASSERT_TRUE(WriteFileBytes(HoldFile(), "held"));
    SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_WRITE_HOLD", HoldFile().c_str());
  }
  void RecordingWritesStall(HWND frame) {
    const HWND view = VideoView(frame);
    // The window plays once the module's running event has come through the wall's queue, a
    // moment after the camera's video connection opened: a recording asked for before that is
    // refused with a box, and asked for again.
    const ULONGLONG deadline = GetTickCount64() + kStartMs;
    while (!RecordFileMade() && GetTickCount64() < deadline) {
      const size_t refusals = Refusals();
      ClickFirstWindow(view);
      PostMessageW(view, WM_COMMAND, ID_PANE_RECORD, 0);
      WaitFor([&] { return RecordFileMade() || Refusals() > refusals; }, kStartMs);
    }
    ASSERT_TRUE(RecordFileMade()) << ReadFileBytes(Boxes());
  }

  void PresetCallsHang() {
    PlayAtStart("");
    WriteDevice(80, 1);
    ASSERT_TRUE(
        CopyFileA((ThisProgramFolder() + "ScriptedModule.dll").c_str(), dir_.File("ScriptedModule.dll").c_str(), FALSE));
    ASSERT_TRUE(WriteFileBytes(dir_.File("Yardmap.ini"), "[DeviceType]\r\nDevice_Type=B\r\nDevice_B=ScriptedModule.dll\r\n"));
    ASSERT_TRUE(WriteFileBytes(dir_.File("ScriptedModule.ctl"), "hold PTZPreset 600000\r\n"));
    ASSERT_TRUE(WriteFileBytes(dir_.File("Wardvue.ini"), "[CruiseControl]\r\nPrePointCruiseTimeSpan=1\r\n"));
  }
  void CruiseInAPresetCall(HWND frame) {
    ClickFirstWindow(VideoView(frame));
    HWND ptz = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (ptz = PtzPane(frame)) != nullptr; }, 60000));
    PostMessageW(ptz, WM_COMMAND, IDC_PTZ_AUTO_CRUISE, 0);
    ASSERT_TRUE(WaitFor([&] { return ModuleLog().find("PTZPreset") != std::string::npos; }, kStartMs)) << ModuleLog();
  }

 protected:
  void TearDown() override {
    SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_WRITE_HOLD", nullptr);
    DeleteFileA(HoldFile().c_str());
    WardvueProgram::TearDown();
  }

  std::string HoldFile() const { return dir_.File("disk-stalls"); }
  // The boxes that refused a recording because the window did not play yet.
  size_t Refusals() const {
    const std::string boxes = ReadFileBytes(Boxes());
    const std::string refused = "Recording could not be started.";
    size_t count = 0;
    for (size_t at = boxes.find(refused); at != std::string::npos; at = boxes.find(refused, at + 1)) ++count;
    return count;
  }
  // The logins (command 0) the camera's command channel received, answered or not.
  size_t Logins() const {
    const std::vector<uint16_t> ops = camera_.CommandOps();
    return static_cast<size_t>(std::count(ops.begin(), ops.end(), 0));
  }
  std::string ModuleLog() const { return ReadFileBytes(dir_.File("ScriptedModule.log")); }
  bool Playing() const {
    return camera_.OpenConnections(fakes::Channel::kVideo) == 1 || ModuleLog().find("RealPlay") != std::string::npos;
  }
  // Recordings go under "<storage>Record\<device>\".
  bool RecordFileMade() const {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir_.Path() + "Record\\gate\\*.avi").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
  }

  void WriteDevice(int port, int presets) {
    const std::string record = "dev_series=66,dev_alias=gate,ip_domain=127.0.0.1,\t\t\t\tport=" + std::to_string(port) +
                               ",account=admin,passw=secret, sch_alarm=0, sch_record=0,\t\t\t\tdev_passw=,dev_id=,"
                               "tel=" + std::to_string(presets) + ",video_para=,group=,planrec=,alarmtime=,";
    WithRecordStore(Folder(), [&] {
      ASSERT_EQ(CPublicSet::SaveToDb("gate", record.c_str(), (Folder() + "\\Msg_db\\device.db").c_str()), 1);
    });
  }
  void PlayAtStart(const std::string& storage) {
    WriteSettingsRecord(storage);
    WithRecordStore(Folder(), [&] {
      ASSERT_EQ(CPublicSet::UpdateSetValue("1", "CtrlBit", std::to_string(kPlayingBits).c_str(), DeviceParamPath(), 0), 1);
    });
  }
  // A left click near the top left of the wall's first window (in every layout): it becomes
  // the selected one and the one its menu's commands act on.
  static void ClickFirstWindow(HWND view) {
    RECT area{};
    GetClientRect(view, &area);
    const LPARAM at = MAKELPARAM(area.right / 20, area.bottom / 20);
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(view, WM_LBUTTONUP, 0, at);
  }
  static HWND PtzPane(HWND frame) {
    HWND pane = nullptr;
    EnumChildWindows(
        frame,
        [](HWND child, LPARAM found) -> BOOL {
          if (!GetDlgItem(child, IDC_PTZ_AUTO_CRUISE)) return TRUE;
          *reinterpret_cast<HWND*>(found) = child;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&pane));
    return pane;
  }

  fakes::FakeBCamera camera_;
};

TEST_P(ExitProgram, TheClientEndsWithinItsBoundWhileAStalledPeerHoldsOneOfItsThreads) {
  const Stall& stall = GetParam();
  ASSERT_TRUE(camera_.Listening());
  (this->*stall.prepare)();
  ProgramProcess client;
  ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
  SetEnvironmentVariableA("WARDVUE_SEAM_RECORD_WRITE_HOLD", nullptr);
  const HWND frame = client.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Playing(); }, kStartMs)) << ReadFileBytes(Boxes());
  (this->*stall.hold)(frame);
  if (HasFatalFailure()) return;

  const ULONGLONG asked = GetTickCount64();
  PostMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(client.WaitForExit(kExitBoundMs)) << "the client still runs " << kExitBoundMs << " ms after the close";
  std::printf("%s: the client ended %llu ms after the close\n", stall.name, GetTickCount64() - asked);
  EXPECT_EQ(client.ExitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    StalledPeers, ExitProgram,
    ::testing::Values(Stall{"camera", &ExitProgram::SilentCamera, &ExitProgram::LoginTriedAgainGetsNoAnswer},
                      Stall{"recording", &ExitProgram::StallingDisk, &ExitProgram::RecordingWritesStall},
                      Stall{"cruise", &ExitProgram::PresetCallsHang, &ExitProgram::CruiseInAPresetCall}),
    [](const ::testing::TestParamInfo<Stall>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wardvue_program
