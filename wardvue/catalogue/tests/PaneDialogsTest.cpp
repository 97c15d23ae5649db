// The catalogue's dialogs as the running client opens them: the device list pane's commands
// reach the registered dialogs, and what the dialogs store reaches the pane's rows and records.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>

#include "CatalogueDialogs.h"
#include "CatalogueFixture.h"
#include "ShownPage.h"
#include "app/AppGlobals.h"
#include "devices/list/CDeviceListPane.h"
#include "devices/schedules/DeviceSchedules.h"
#include "language/SeriesNames.h"
#include "mfc/app/CWinApp.h"
#include "panelkit/records/StDevInfo.h"
#include "records/DeviceRecord.h"
#include "records/ScheduleSetting.h"
#include "res/CatalogueResource.h"
#include "res/resource.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

namespace {

using namespace testing_support;

// Runs the dialogs modally over a live CDeviceListPane and checks what they leave in the pane's
// rows and _stDEVINFO records. The fixture loads the language, registers the dialogs and creates
// the pane, in that order, and undoes this after each test. A test opens a dialog through a pane
// command or straight through DeviceDialogs(), while a script passed to RunModal fills in and
// closes it. Message boxes are logged and answered through environment variables.
class PaneDialogsTestApp : public CWinApp {
 public:
  PaneDialogsTestApp() : CWinApp("WardvuePaneDialogsTest") {}
} g_app;

class PaneDialogsTest : public ::testing::Test {
 protected:
  // The language must be loaded before LoadSeriesNames reads it, since the add script later picks
  // its series by the text "B series" written into LangWard.ini here.
  void SetUp() override {
    ASSERT_TRUE(fixture_.Made());
    const std::string& folder = fixture_.Records().Dir().Path();
    ASSERT_TRUE(WriteFileBytes(folder + "LangWard.ini", Utf16File("[Lang]\r\n#Dev_B=B series\r\n#Dev_H=H series\r\n")));
    g_language.SetPrefix('#');
    ASSERT_TRUE(g_language.Load(folder.c_str(), "LangWard.ini", IDR_BUILTIN_LANGUAGE, 2));
    LoadSeriesNames(g_language);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", fixture_.Records().Dir().File("boxes.log").c_str());
    catalogue::RegisterCatalogueDialogs();
    parent_ = CreateWindowExW(0, L"STATIC", L"list", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 500, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    parentWnd_.Attach(parent_);
    ASSERT_TRUE(pane_.Create(CDeviceListPane::IDD, &parentWnd_));
  }
  // The pane goes first, while its parent window still exists. Detach then takes the handle out of
  // parentWnd_, so that DestroyWindow below is the one place that destroys it. The environment
  // variables belong to the whole process and would carry over into later tests if not cleared.
  void TearDown() override {
    pane_.DestroyWindow();
    parentWnd_.Detach();
    DestroyWindow(parent_);
    SetDeviceDialogs(nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
    DropQuitMessage();
  }

  // Runs a pane command; script drives the dialog it opens.
  void Command(void (CDeviceListPane::*command)(), const std::function<void(HWND)>& script) {
    // Pane commands return nothing, so the wrapper supplies a result of 0 that no test looks at.
    RunModal(
        [&] {
          (pane_.*command)();
          return INT_PTR{0};
        },
        script);
  }
  void SelectRow(int row) { pane_.Grid().SetSelectedRange(row, 0, row, 3); }

  CatalogueFixture fixture_;
  HWND parent_ = nullptr;
  CWnd parentWnd_;
  CDeviceListPane pane_;
};

TEST_F(PaneDialogsTest, AddModifyScheduleAndRenameReachThePane) {
  ASSERT_NE(DeviceDialogs(), nullptr);
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "no");  // no second device
  Command(&CDeviceListPane::OnAddDevice, [&](HWND window) {
    HWND page = ShownPage(window);
    ASSERT_TRUE(page);
    SetText(Item(window, IDC_NAME), "gate");
    HWND series = Item(page, IDC_SERIES);
    SendMessageW(series, CB_SETCURSEL, SendMessageW(series, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(L"B series")), 0);
    // CB_SETCURSEL does not make a combo box send CBN_SELCHANGE, so the script sends the
    // notification itself; without it the page would not learn of the choice.
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_SERIES, CBN_SELCHANGE), reinterpret_cast<LPARAM>(series));
    SetText(Item(page, IDC_ADDRESS), "10.0.0.7");
    SetText(Item(page, IDC_PORT), "8080");
    ClickButton(Item(window, IDC_SAVE));
  });
  ASSERT_EQ(pane_.FindRowByAlias("gate"), 0);
  _stDEVINFO* device = pane_.FindDevice("gate");
  ASSERT_NE(device, nullptr);
  EXPECT_STREQ(device->address, "10.0.0.7");
  ASSERT_NE(device->schedules, nullptr) << "a listed device has its schedule copy";
  EXPECT_EQ(device->schedules->alarmEmpty, 1);

  // The command takes no device argument, so the selected row has to say which one is meant.
  SelectRow(0);
  Command(&CDeviceListPane::OnModifyDevice, [&](HWND window) {
    HWND page = ShownPage(window);
    ASSERT_TRUE(page);
    SetText(Item(page, IDC_ADDRESS), "10.0.0.8");
    SetText(Item(page, IDC_ACCOUNT), "admin");
    ClickButton(Item(window, IDC_SAVE));
  });
  // The pointer was fetched before the edit, so these checks hold only if the dialog's save
  // changes the pane's record in place. The port and series were not touched by the script and
  // must keep their values.
  EXPECT_STREQ(device->address, "10.0.0.8");
  EXPECT_STREQ(device->account, "admin");
  EXPECT_EQ(device->port, 8080);
  EXPECT_EQ(device->seriesLetter, 'B');

  RunModal(
      [&] {
        DeviceDialogs()->DeviceEdit(pane_.m_hWnd, IDeviceDialogs::kModify, "gate", IDeviceDialogs::kAlarmPage);
        return INT_PTR{0};
      },
      [&](HWND window) {
        HWND page = ShownPage(window);
        ASSERT_TRUE(page);
        for (int box : {IDC_ALL_TIME, IDC_TRIGGER_MOTION, IDC_ACTION_SNAPSHOT}) ClickButton(Item(page, box));
        ClickButton(Item(window, IDC_SAVE));
      });
  ASSERT_EQ(device->schedules->alarmPeriods.size(), 1u);
  // The three ticked boxes must give the same eight bytes as AllTimePeriod(1, 2).
  EXPECT_EQ(std::memcmp(device->schedules->alarmPeriods[0].Bytes(), catalogue::AllTimePeriod(1, 2).Bytes(), 8), 0);
  EXPECT_EQ(device->schedules->alarmEmpty, 1) << "the device still uses no named alarm schedule";

  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "yes");
  SelectRow(0);
  Command(&CDeviceListPane::OnRenameDevice, [&](HWND window) {
    SetText(Item(window, IDC_NEW_NAME), "yard");
    ClickButton(Item(window, IDC_SAVE));
  });
  EXPECT_EQ(pane_.FindDevice("gate"), nullptr);
  // Renaming keeps the same record object: the new alias finds the old pointer, and the old alias
  // finds nothing.
  EXPECT_EQ(pane_.FindDevice("yard"), device);
  EXPECT_EQ(pane_.RowText(0, 1).Str(), "yard");
}

TEST_F(PaneDialogsTest, GroupsAndTheAlarmLogWorkOnThePanesDevices) {
  ASSERT_NE(DeviceDialogs(), nullptr);
  const CString value = catalogue::TableDeviceValue({"gate", 'B', "10.0.0.7", 80});
  // The store and the pane are given the same value, so they agree from the start without going
  // through the add dialog.
  ASSERT_TRUE(catalogue::StoreNewDevice(value, "gate"));
  pane_.AppendDevice(CDeviceRecords::BuildRecord(value));
  _stDEVINFO* device = pane_.FindDevice("gate");
  ASSERT_NE(device, nullptr);
  RunModal(
      [&] {
        DeviceDialogs()->DeviceGroups(pane_.m_hWnd);
        return INT_PTR{0};
      },
      [&](HWND window) {
        SetText(Item(window, IDC_GROUP_NAME), "Hall");
        PostClick(Item(window, IDC_GROUP_GRID), 32 + 11, 19 + 9);  // the first device's check box
        // The click is only posted, so the script waits until the group shows up in the stored
        // record before it closes the window.
        ASSERT_TRUE(WaitFor([] { return CatalogueFixture::Device("gate").find("group=Hall:,") != std::string::npos; }));
        PostMessageW(window, WM_CLOSE, 0, 0);
      });
  EXPECT_STREQ(device->groups, "Hall:") << "the pane's own record";

  RunModal(
      [&] {
        DeviceDialogs()->AlarmLog(pane_.m_hWnd, "gate");
        return INT_PTR{0};
      },
      [&](HWND window) {
        // EXPECT rather than ASSERT lets the script go on to its last click even when the summary
        // never names the device.
        EXPECT_TRUE(WaitFor([&] { return GetText(Item(window, IDC_LOG_SUMMARY)).find("gate") != std::string::npos; }));
        ClickButton(Item(window, IDC_SAVE));
      });
}

}  // namespace
