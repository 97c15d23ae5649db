// Wardvue.exe started from a copy of its program folder: the settings record it cannot start
// without, its title from the language file, the record folder it leaves in the registry
// profile, and one client per desktop. The mutex and HKCU belong to the test prefix, so these
// tests share one lock with the other registry tests.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "account/COperatorAccount.h"
#include "mfc/core/TextEdge.h"
#include "devices/list/CDeviceRecords.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "settings/SystemSettings.h"
#include "support/ProgramDriver.h"
#include "support/TempDir.h"
#include "support/WindowCapture.h"
#include "support/WindowDriver.h"

#include "ProgramFixture.h"

namespace {

using namespace wardvue_program;

TEST_F(WardvueProgram, TheReadyFolderStartsWithTheDefaultSettings) {
  CreateDirectoryA(dir_.File("Msg_db").c_str(), nullptr);
  ASSERT_TRUE(CopyFolderFiles(ReadyFolder() + "Msg_db\\", dir_.File("Msg_db\\")));
  // The English language file is UTF-16 behind its mark and names the series.
  const std::string language = ReadFileBytes(dir_.File("LangWard.ini"));
  EXPECT_EQ(language.substr(0, 2), "\xFF\xFE");
  EXPECT_NE(language.find(Utf16File("#Dev_B=", false)), std::string::npos);

  ProgramProcess client;
  ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
  const HWND window = client.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsZoomed(window));
  EXPECT_EQ(DataPath(), dir_.Path() + "Record");
  EXPECT_TRUE(client.Running());
  EXPECT_EQ(ReadFileBytes(Boxes()), "");
  // Every module "Yardmap.ini" names is there with the libraries it loads.
  for (const char* module : {"B_QivSDK.dll", "L_QivSDK.dll", "H_QivSDK.dll", "VXSDK.dll", "Scoutkit.dll"}) {
    EXPECT_NE(GetFileAttributesA(dir_.File(module).c_str()), INVALID_FILE_ATTRIBUTES) << module;
  }
  EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & WS_CAPTION);
  // The About button of the bottom bar shows the version.
  const HWND bottomBar = BottomBar(window);
  ASSERT_NE(bottomBar, nullptr);
  PostMessageW(bottomBar, WM_MOUSEMOVE, 0, MAKELPARAM(645, 10));
  PostMessageW(bottomBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(645, 10));
  const HWND about = client.WaitForWindow("About Wardvue", kStartMs, L"#32770");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(GetText(GetDlgItem(about, 1069)), "Wardvue  Ver1.0.1.10");
  client.End();

  // Record "1" reads back through Panelkit with the client's defaults.
  WithRecordStore(Folder(), [] { ASSERT_TRUE(LoadSystemSettings()); });
  const SystemSettings defaults;
  EXPECT_EQ(g_settings.CtrlBit, defaults.CtrlBit);
  EXPECT_EQ(g_settings.LockTime, defaults.LockTime);
  EXPECT_EQ(g_settings.ReconnTime, kReconnectSecondsWhenOn) << "what the settings dialog stores";
  EXPECT_EQ(g_settings.ReconnTimes, defaults.ReconnTimes);
  EXPECT_EQ(g_settings.sch_alaSndLen, defaults.sch_alaSndLen);
  EXPECT_EQ(g_settings.sch_alaCFreq, defaults.sch_alaCFreq);
  EXPECT_EQ(g_settings.sch_recTimeLen, defaults.sch_recTimeLen);
  EXPECT_STREQ(g_settings.file_path, "");
}

// The real box, read from the screen: the start-up ends after it, without a main window.
TEST_F(WardvueProgram, WithoutTheSettingsRecordABoxSaysSoAndTheProgramEnds) {
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
  ProgramProcess client;
  ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
  const HWND box = client.WaitForWindow("Information", kStartMs, L"#32770");
  ASSERT_NE(box, nullptr);
  std::string texts;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    texts += GetText(child) + "\n";
  }
  EXPECT_NE(texts.find("Failed reading system settings."), std::string::npos) << texts;
  EXPECT_EQ(client.WaitForWindow("(V1.0.1.10)", 0), nullptr);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(client.WaitForExit(60000));
  EXPECT_EQ(ReadUserRegistryText(kProfileKey, "dataPath"), "");
}

TEST_F(WardvueProgram, TitleFollowsTheLanguageFileAndTheRecordFolderTheStorageFolder) {
  struct Case {
    const char* name;
    const char* language;  // null: no language file, the built-in copy serves
    bool mark;
    const char* storage;
    const char* title;
    std::string dataPath;
  } cases[] = {
      {"built-in", nullptr, true, "", "Wardvue Station(V1.0.1.10)", dir_.Path() + "Record"},
      {"translated", "[Lang]\r\n#0238=Test Station\r\n", true, "C:\\data", "Test Station(V1.0.1.10)",
       "C:\\data\\Record"},
      // A file without its byte-order mark gives no texts: the built-in English serves.
      {"no mark", "[Lang]\r\n#0238=Test Station\r\n", false, "C:\\data\\", "Wardvue Station(V1.0.1.10)",
       "C:\\data\\Record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileA(dir_.File("LangWard.ini").c_str());
    if (c.language) {
      ASSERT_TRUE(WriteFileBytes(dir_.File("LangWard.ini"), Utf16File(c.language, c.mark)));
    }
    WriteSettingsRecord(c.storage);
    DeleteUserRegistryKey("Software\\Tiborv\\Wardvue");

    ProgramProcess client;
    ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
    const HWND window = client.WaitForWindow("(V1.0.1.10)", kStartMs);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetText(window), c.title);
    EXPECT_EQ(DataPath(), c.dataPath);
    client.End();
  }
}

// The device API starts with the discovery group and the INI's four frame-rate bytes (VGA,
// QVGA, QQVGA clamped to 20, SetFps), as the module of the fixture's "Yardmap.ini" sees them.
TEST_F(WardvueProgram, TheDeviceApiStartsWithTheIniFrameRates) {
  WriteSettingsRecord("");
  ASSERT_TRUE(CopyFileA((ThisProgramFolder() + "ScriptedModule.dll").c_str(), dir_.File("ScriptedModule.dll").c_str(),
                        FALSE));
  ASSERT_TRUE(WriteFileBytes(dir_.File("Yardmap.ini"), "[DeviceType]\r\nDevice_Type=T\r\nDevice_T=ScriptedModule.dll\r\n"));
  ASSERT_TRUE(WriteFileBytes(dir_.File("Wardvue.ini"), "[MjpegOptions]\r\nSetFps=1\r\nVGA=5\r\nQVGA=25\r\nQQVGA=7\r\n"));
  ProgramProcess client;
  ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
  ASSERT_NE(client.WaitForWindow("(V1.0.1.10)", kStartMs), nullptr);
  EXPECT_NE(ReadFileBytes(dir_.File("ScriptedModule.log")).find("Init 239.255.255.250 8002 10 5,20,7,1\r\n"),
            std::string::npos)
      << ReadFileBytes(dir_.File("ScriptedModule.log"));
}

TEST_F(WardvueProgram, ASecondStartRestoresTheMinimisedFirstAndEnds) {
  WriteSettingsRecord("");
  ProgramProcess first;
  ASSERT_TRUE(first.Start(dir_.Path(), "Wardvue.exe"));
  const HWND window = first.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(WaitFor([&] { return IsIconic(window) != FALSE; }));

  ProgramProcess second;
  ASSERT_TRUE(second.Start(dir_.Path(), "Wardvue.exe"));
  EXPECT_TRUE(second.WaitForExit(kStartMs));
  EXPECT_TRUE(WaitFor([&] { return !IsIconic(window); }));
  EXPECT_TRUE(first.Running());
}

// The control column of a started client: the device list under the first tab, and the tabs
// drawn below it switch to the PTZ pane, to the device groups and back.
TEST_F(WardvueProgram, TheControlColumnsTabsSwitchBetweenTheDeviceListThePtzPaneAndTheGroups) {
  WriteSettingsRecord("");
  WithRecordStore(Folder(), [] {
    ASSERT_EQ(CPublicSet::SaveToDb("gate", "dev_series=66,dev_alias=gate,ip_domain=127.0.0.1,port=81,account=admin,"
                                           "passw=secret,tel=,video_para=,group=yard:,planrec=,alarmtime=,",
                                   DeviceDbPath()), 1);
  });
  ProgramProcess client;
  ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
  const HWND window = client.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs);
  ASSERT_NE(window, nullptr);
  const HWND column = ControlColumn(window);
  ASSERT_NE(column, nullptr);
  // The panes are the column's children: the device list holds its grid, the PTZ pane its
  // left arrow, the name list is the list control.
  HWND list = nullptr, ptz = nullptr;
  for (HWND child = GetWindow(column, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgItem(child, 292)) list = child;
    if (GetDlgItem(child, 1045)) ptz = child;
  }
  const HWND names = GetDlgItem(column, 1024);
  ASSERT_TRUE(list && ptz && names);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(list) != FALSE; }));
  EXPECT_FALSE(IsWindowVisible(ptz));

  const ControlColumnTabs tabs(column, list);
  tabs.Click(2, true);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(ptz) && !IsWindowVisible(list); }));
  tabs.Click(3, true);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(names) && !IsWindowVisible(ptz); }));
  EXPECT_EQ(SendMessageW(names, LVM_GETITEMCOUNT, 0, 0), 1) << "the one group";
  tabs.Click(0, false);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(list) && !IsWindowVisible(names); }));
  client.End();
}

// Where the runs of the wall's gap colour lie along a line through the picture (their middles).
// A run at either end is the wall's remainder (a side the count does not divide), not a gap
// between cells; the few pixels' allowance covers the frame's place on the screen.
std::vector<int> GapsAlong(const testing_support::Capture& picture, bool across) {
  constexpr uint32_t kGap = 0x186468;  // RGB(24, 100, 104)
  const int length = across ? picture.width : picture.height;
  std::vector<int> middles;
  int start = -1;
  for (int i = 0; i <= length; ++i) {
    const bool gap = i < length && (across ? picture.At(i, picture.height / 2 + 7) : picture.At(picture.width / 2 + 7, i)) == kGap;
    if (gap && start < 0) start = i;
    if (!gap && start >= 0) {
      const int middle = (start + i - 1) / 2;
      if (middle > 6 && middle < length - 7) middles.push_back(middle);
      start = -1;
    }
  }
  return middles;
}

// Whether the view shows a square wall of count cells: the gaps between its columns and rows,
// and no others, where the layout puts them (give or take the few pixels the frame's place on
// the screen may differ from what the window manager reports).
bool ShowsWallOf(HWND view, int count) {
  RECT area;
  GetClientRect(view, &area);
  MapWindowPoints(view, nullptr, reinterpret_cast<POINT*>(&area), 2);
  const testing_support::Capture picture = testing_support::CaptureScreen(area);
  if (picture.width <= 0) return false;
  int side = 1;
  while ((side + 1) * (side + 1) <= count) ++side;
  for (const bool across : {true, false}) {
    const std::vector<int> gaps = GapsAlong(picture, across);
    const int length = across ? picture.width : picture.height;
    if (static_cast<int>(gaps.size()) != side - 1) return false;
    for (int i = 1; i < side; ++i) {
      if (std::abs(gaps[static_cast<size_t>(i - 1)] - i * length / side) > 6) return false;
    }
  }
  return true;
}

// Where the gaps lie across and down the view, and its size: what a failed check saw.
std::string DescribeWall(HWND view) {
  RECT area;
  GetClientRect(view, &area);
  MapWindowPoints(view, nullptr, reinterpret_cast<POINT*>(&area), 2);
  const testing_support::Capture picture = testing_support::CaptureScreen(area);
  std::string text = std::to_string(picture.width) + "x" + std::to_string(picture.height);
  for (const bool across : {true, false}) {
    text += across ? "; across:" : "; down:";
    for (const int at : GapsAlong(picture, across)) text += " " + std::to_string(at);
  }
  return text;
}

// The bottom bar's window-count buttons reach the wall in the frame's middle row, which draws
// that many cells.
TEST_F(WardvueProgram, TheWindowCountButtonsLayTheWallOutInTheFrame) {
  WriteSettingsRecord("");
  ProgramProcess client;
  ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
  const HWND window = client.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs);
  ASSERT_NE(window, nullptr);
  const HWND view = VideoView(window);
  ASSERT_NE(view, nullptr);
  const HWND bottomBar = BottomBar(window);
  ASSERT_NE(bottomBar, nullptr);
  // The bar places its right-hand buttons from the screen's width.
  const int right = GetSystemMetrics(SM_CXSCREEN);
  struct Case {
    int fromRight;  // the button's left edge, from the screen's right edge
    int count;
    int other;  // a layout the wall must no longer show
  } cases[] = {{195, 9, 16}, {153, 16, 9}, {279, 4, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const LPARAM onButton = MAKELPARAM(right - c.fromRight + 5, 10);
    PostMessageW(bottomBar, WM_MOUSEMOVE, 0, onButton);
    PostMessageW(bottomBar, WM_LBUTTONDOWN, MK_LBUTTON, onButton);
    PostMessageW(bottomBar, WM_LBUTTONUP, 0, onButton);
    EXPECT_TRUE(WaitFor([&] { return ShowsWallOf(view, c.count); }, kStartMs)) << DescribeWall(view);
    EXPECT_FALSE(ShowsWallOf(view, c.other)) << DescribeWall(view);
  }
}

// Every close request from another process takes the frame's path: the question first.
TEST_F(WardvueProgram, ACloseFromAnotherProcessAsksFirstAndThenEndsTheProgram) {
  WriteSettingsRecord("");  // CtrlBit 10: ask before shutting down
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "no");
  ProgramProcess client;
  ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
  const HWND window = client.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs);
  ASSERT_NE(window, nullptr);
  DWORD_PTR result = 0;
  ASSERT_TRUE(SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL, kStartMs, &result));
  EXPECT_NE(ReadFileBytes(Boxes()).find("Confirm shutting down this system?"), std::string::npos);
  EXPECT_TRUE(client.Running());
  // Alt+F4's command; the question's default answer now: yes.
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(client.WaitForExit(kStartMs));
}

// A guarded station: the login at start, then the lock that falls due by itself and that
// nothing but the account's password ends.
TEST_F(WardvueProgram, LoginAtStartThenTheStationLocksItselfUntilThePasswordIsGiven) {
  WriteSettingsRecord("");
  WithRecordStore(Folder(), [] {
    ASSERT_EQ(COperatorAccount(DeviceParamPath(), "quorbelliant").SetPassword("guard", "s3cret"),
              COperatorAccount::kOk);
  });
  ASSERT_TRUE(WriteFileBytes(dir_.File("Wardvue.ini"),
                             "[AutoAuthen]\r\nEnableAuthen=1\r\nStartAuthen=1\r\nLockTime=1\r\n"));
  // The client's minute lasts ten seconds.
  SetEnvironmentVariableA("WARDVUE_SEAM_CLIENT_CLOCK_DIVISOR", "6");
  const std::string launches = dir_.File("launches.txt");
  SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", launches.c_str());
  ProgramProcess client;
  ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
  SetEnvironmentVariableA("WARDVUE_SEAM_CLIENT_CLOCK_DIVISOR", nullptr);
  SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", nullptr);

  const HWND login = client.WaitForWindow("Login-Wardvue Station", kStartMs, L"#32770");
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(client.WaitForWindow("(V1.0.1.10)", 0), nullptr);
  SetText(GetDlgItem(login, kNameCombo), "guard");
  SetText(GetDlgItem(login, kPasswordEdit), "s3cret");
  PostMessageW(login, WM_COMMAND, IDOK, 0);
  const HWND frame = client.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs);
  ASSERT_NE(frame, nullptr);

  // No input at all: the lock comes when the minute is up.
  const HWND lock = client.WaitForWindow("Lock system", kStartMs, L"#32770");
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(IsWindowEnabled(frame));
  DWORD_PTR result = 0;
  for (HWND target : {frame, lock}) {
    SendMessageTimeoutW(target, WM_CLOSE, 0, 0, SMTO_NORMAL, kStartMs, &result);
    SendMessageTimeoutW(target, WM_SYSCOMMAND, SC_CLOSE, 0, SMTO_NORMAL, kStartMs, &result);
  }
  SendMessageTimeoutW(lock, WM_COMMAND, IDCANCEL, 0, SMTO_NORMAL, kStartMs, &result);
  EXPECT_TRUE(IsWindowVisible(lock));
  EXPECT_TRUE(client.Running());
  EXPECT_EQ(ReadFileBytes(Boxes()), "");  // not even the question came

  // Space and F1 while locked do nothing (handled before the password, which is posted after
  // them); F1 after the unlock opens the help file.
  SetForegroundWindow(frame);
  PostMessageW(frame, WM_KEYDOWN, VK_SPACE, 0);
  PostMessageW(frame, WM_KEYDOWN, VK_F1, 0);
  SetText(GetDlgItem(lock, kNameCombo), "guard");
  SetText(GetDlgItem(lock, kPasswordEdit), "s3cret");
  PostMessageW(lock, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(lock); }, kStartMs));
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(frame) != FALSE; }, kStartMs));
  EXPECT_FALSE(DockPanelShown(frame));
  EXPECT_EQ(ReadFileBytes(launches), "");
  PostMessageW(frame, WM_KEYDOWN, VK_F1, 0);
  const std::string help = "shell\topen\t" + dir_.Path() + "Wardvue.chm\t1\n";
  EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(launches) == help; }, kStartMs)) << ReadFileBytes(launches);
}

// A new station with the lock switched on and no account yet: the login at start lets the
// operator set the first password, and the frame follows; Cancel there ends the program quietly.
TEST_F(WardvueProgram, ANewStationWithTheLockOnSetsItsFirstPasswordAtStart) {
  WriteSettingsRecord("");
  ASSERT_TRUE(WriteFileBytes(dir_.File("Wardvue.ini"),
                             "[AutoAuthen]\r\nEnableAuthen=1\r\nStartAuthen=0\r\nLockTime=30\r\n"));
  {
    ProgramProcess cancelled;
    ASSERT_TRUE(cancelled.Start(dir_.Path(), "Wardvue.exe"));
    const HWND login = cancelled.WaitForWindow("Login-Wardvue Station", kStartMs, L"#32770");
    ASSERT_NE(login, nullptr);
    PostMessageW(login, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(cancelled.WaitForExit(kStartMs));
    EXPECT_EQ(ReadFileBytes(Boxes()), "");
  }

  ProgramProcess client;
  ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
  const HWND login = client.WaitForWindow("Login-Wardvue Station", kStartMs, L"#32770");
  ASSERT_NE(login, nullptr);
  SetText(GetDlgItem(login, kNameCombo), "night");
  PostMessageW(login, WM_COMMAND, IDOK, 0);
  const HWND first = client.WaitForWindow("Change password", kStartMs, L"#32770");
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(first, kOldPasswordEdit)));  // there is none yet
  SetText(GetDlgItem(first, kNewPasswordEdit), "first one");
  SetText(GetDlgItem(first, kConfirmPasswordEdit), "first one");
  PostMessageW(first, WM_COMMAND, IDOK, 0);
  ASSERT_NE(client.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs), nullptr);
  EXPECT_NE(ReadFileBytes(Boxes()).find("Password changed successfully"), std::string::npos) << ReadFileBytes(Boxes());
  EXPECT_EQ(ReadUserRegistryText("Software\\Tiborv\\Wardvue\\user", "u1"), "night");
  client.End();
  WithRecordStore(Folder(), [] {
    EXPECT_EQ(COperatorAccount(DeviceParamPath(), "quorbelliant").Check("night", "first one"), COperatorAccount::kOk);
  });
}

// Locking without a login at start: with an account the client starts straight away.
TEST_F(WardvueProgram, WithoutTheStartLoginAStationWithAnAccountStartsStraightAway) {
  WriteSettingsRecord("");
  WithRecordStore(Folder(), [] {
    ASSERT_EQ(COperatorAccount(DeviceParamPath(), "quorbelliant").SetPassword("guard", "s3cret"),
              COperatorAccount::kOk);
  });
  ASSERT_TRUE(WriteFileBytes(dir_.File("Wardvue.ini"),
                             "[AutoAuthen]\r\nEnableAuthen=1\r\nStartAuthen=0\r\nLockTime=30\r\n"));
  ProgramProcess client;
  ASSERT_TRUE(client.Start(dir_.Path(), "Wardvue.exe"));
  ASSERT_NE(client.WaitForWindow("Wardvue Station(V1.0.1.10)", kStartMs), nullptr);
  EXPECT_EQ(client.WaitForWindow("Login-Wardvue Station", 0, L"#32770"), nullptr);
}

// The demo camera that scripts/run starts: it takes its fixed port, and a second one on the
// same port says so and ends instead of running without a camera behind it.
TEST(DemoCamera, ListensOnItsPortAndRefusesATakenOne) {
  const std::string port = "18091";
  ProgramProcess camera;
  ASSERT_TRUE(camera.Start(ThisProgramFolder(), "DemoCamera.exe", port));
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(std::stoi(port)));
  const bool reached = WaitFor(
      [&] {
        const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        const bool connected = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        closesocket(probe);
        return connected;
      },
      kStartMs);
  WSACleanup();
  EXPECT_TRUE(reached);

  ProgramProcess second;
  ASSERT_TRUE(second.Start(ThisProgramFolder(), "DemoCamera.exe", port));
  EXPECT_TRUE(second.WaitForExit(kStartMs));
  EXPECT_EQ(second.ExitCode(), 2u);
  EXPECT_TRUE(camera.Running());
}

}  // namespace
