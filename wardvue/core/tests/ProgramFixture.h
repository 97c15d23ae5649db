#pragma once
// Wardvue.exe started from a copy of the build's ready program folder: the folder, its records
// and the frame's panes as another process finds them. The mutex and HKCU belong to the test
// prefix, so these tests share one lock with the other registry tests.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include <string>

#include "mfc/core/TextEdge.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "settings/SystemSettings.h"
#include "support/ProgramDriver.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

namespace wardvue_program {

using namespace testing_support;

// A client's start takes seconds of Wine's time, far more on a busy machine.
constexpr DWORD kStartMs = 150000;
constexpr char kProfileKey[] = "Software\\Tiborv\\Wardvue\\Settings";

// The frame's panes by their splitter ids: the outer splitter fills the frame, its rows are
// its children.
constexpr int kFirstPane = 0xE900;
inline HWND BottomBar(HWND frame) { return GetDlgItem(GetDlgItem(frame, kFirstPane), kFirstPane + 2 * 16); }
constexpr int kDockPanelId = 1233;
// The login and lock dialog's name and password.
constexpr int kNameCombo = 352;
constexpr int kPasswordEdit = 319;
// The password dialog's old, new and repeated password.
constexpr int kOldPasswordEdit = 270;
constexpr int kNewPasswordEdit = 272;
constexpr int kConfirmPasswordEdit = 274;
inline bool DockPanelShown(HWND frame) { return IsWindowVisible(GetDlgItem(frame, kDockPanelId)) != FALSE; }

// The video view: the first pane of the inner splitter, which is the outer splitter's middle row.
inline HWND VideoView(HWND frame) {
  return GetDlgItem(GetDlgItem(GetDlgItem(frame, kFirstPane), kFirstPane + 16), kFirstPane);
}

// The control column: the inner splitter (the outer's second row) holds it as its second pane.
inline HWND ControlColumn(HWND frame) {
  return GetDlgItem(GetDlgItem(GetDlgItem(frame, kFirstPane), kFirstPane + 16), kFirstPane + 1);
}
// The column's device list pane: the child holding the device grid.
inline HWND DeviceListPaneIn(HWND column) {
  for (HWND child = GetWindow(column, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgItem(child, 292)) return child;
  return nullptr;
}

// The control column's six tabs, clicked where they are drawn: those up to the selected one at
// the top, the others at the bottom. Made while the first tab's device list pane is shown: its
// top tells whether the frame is fitted to the work area (12 higher, tabs 15 lower).
class ControlColumnTabs {
 public:
  ControlColumnTabs(HWND column, HWND deviceList) : column_(column) {
    RECT area{}, shown{};
    GetClientRect(column, &area);
    GetWindowRect(deviceList, &shown);
    MapWindowPoints(nullptr, column, reinterpret_cast<POINT*>(&shown), 2);
    below_ = area.bottom + (shown.top == 128 ? 15 : 0) - 268;
  }
  void Click(int tab, bool atBottom) const {
    const LPARAM at = MAKELPARAM(140, 114 + 25 * tab + (atBottom ? below_ : 0));
    PostMessageW(column_, WM_MOUSEMOVE, 0, at);
    PostMessageW(column_, WM_LBUTTONDOWN, MK_LBUTTON, at);
  }

 private:
  HWND column_;
  int below_ = 0;
};
// One tab clicked, measured from the device list pane the column holds.
inline void ClickControlTab(HWND column, int tab, bool atBottom) {
  ControlColumnTabs(column, DeviceListPaneIn(column)).Click(tab, atBottom);
}

// The build's ready program folder, beside the test programs' folder.
inline std::string ReadyFolder() { return ThisProgramFolder() + "..\\Wardvue\\"; }

inline std::string Utf16File(const std::string& utf8, bool mark) {
  const std::wstring wide = AfxWide(utf8.c_str());
  std::string bytes = mark ? std::string("\xFF\xFE") : std::string();
  bytes.append(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
  return bytes;
}

// Runs f with Panelkit's record store on folder (no trailing backslash).
template <typename F>
void WithRecordStore(const std::string& folder, F f) {
  CreateDirectoryA((folder + "\\Msg_db").c_str(), nullptr);
  CPublicSet::Init(folder.c_str());
  DB_HMUTEX locks;
  CPublicSet::m_pdbMutex = &locks;
  g_baseFolder = folder.c_str();
  f();
  CPublicSet::m_pdbMutex = nullptr;
}

class WardvueProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyFolderFiles(ReadyFolder(), dir_.Path())) << ReadyFolder();
    DeleteUserRegistryKey("Software\\Tiborv\\Wardvue");
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", Boxes().c_str());
  }
  void TearDown() override { SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr); }

  std::string Folder() const { return dir_.Path().substr(0, dir_.Path().size() - 1); }
  std::string Boxes() const { return dir_.File("boxes.txt"); }

  void WriteSettingsRecord(const std::string& filePath) {
    const std::string record = "CtrlBit=10,LockTime=30,ReconnTime=2,ReconnTimes=5,file_path=" + filePath +
                               ", \t\t\twav_file=, sch_alaSndLen=20, sch_alaCFreq=1, sch_recTimeLen=10,id=1,"
                               "groupSpanTime=,";
    WithRecordStore(Folder(), [&] {
      ASSERT_EQ(CPublicSet::SaveToDb("1", record.c_str(), DeviceParamPath()), 1);
    });
  }

  // Waits for the profile's record folder: start-up writes it just after the window shows.
  std::string DataPath() {
    WaitFor([] { return !ReadUserRegistryText(kProfileKey, "dataPath").empty(); }, 60000);
    return ReadUserRegistryText(kProfileKey, "dataPath");
  }

  TempDir dir_;
};

}  // namespace wardvue_program
