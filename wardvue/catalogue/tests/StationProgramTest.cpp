// The catalogue in the real client, as a new operator meets it on a copy of the ready program
// folder: a device added from the control column, given a record schedule in the schedule
// manager and renamed; storage folders and a device group; each there again after a restart.
#include "ProgramFixture.h"

#include <commctrl.h>

#include "ShownPage.h"
#include "devices/list/CDeviceRecords.h"
#include "res/CatalogueResource.h"

namespace {

using namespace wardvue_program;

// The control column's tool bar commands and tabs, the device list pane's rename command.
constexpr UINT kAddDevice = 32797;
constexpr UINT kModifyDevice = 32799;
constexpr UINT kGroupDialog = 32819;
constexpr UINT kScheduleManager = 32828;
constexpr UINT kRenameDevice = 32811;
constexpr int kRecordScheduleTab = 4;
// The device list's grid and, in it, the first device's row.
constexpr int kDeviceGrid = 292;
// A command posted again after this long without its dialog: the first may have come too early.
constexpr DWORD kTryMs = 30000;
// The first device's check box in the schedule manager's and the groups dialog's device grid.
constexpr int kFirstCheckX = 32 + 11, kFirstCheckY = 19 + 9;

// The list's cell editor while it is shown.
HWND ShownEditor(HWND list) {
  for (HWND child = GetWindow(list, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (lstrcmpiW(name, L"Edit") == 0 && IsWindowVisible(child)) return child;
  }
  return nullptr;
}

// A button whose handler opens a dialog: posted, so this test goes on while the dialog runs.
void PostButton(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }
void PostCommand(HWND window, UINT command) { PostMessageW(window, WM_COMMAND, command, 0); }

std::string Record(const std::string& folder, const char* key, const CString& file) {
  std::string value;
  WithRecordStore(folder, [&] {
    char text[1100] = {};
    if (CPublicSet::GetDataFromKey(key, text, file)) value = text;
  });
  return value;
}

class StationProgram : public WardvueProgram {
 protected:
  void SetUp() override {
    WardvueProgram::SetUp();
    CreateDirectoryA(dir_.File("Msg_db").c_str(), nullptr);
    ASSERT_TRUE(CopyFolderFiles(ReadyFolder() + "Msg_db\\", dir_.File("Msg_db\\")));
  }
  void TearDown() override {
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
    WardvueProgram::TearDown();
  }

  // Starts the client and waits for its control column.
  HWND Start(ProgramProcess& client) {
    if (!client.Start(dir_.Path(), "Wardvue.exe")) return nullptr;
    const HWND frame = client.WaitForWindow("(V1.0.1.10)", kStartMs);
    if (!frame) return nullptr;
    HWND column = nullptr;
    WaitFor([&] { return (column = ControlColumn(frame)) != nullptr && DeviceListPaneIn(column); }, kStartMs);
    return column;
  }
  std::string Device(const char* name) { return Record(Folder(), name, DeviceDbPath()); }
  std::string Settings() { return Record(Folder(), "1", DeviceParamPath()); }
};

TEST_F(StationProgram, ADeviceAddedScheduledAndRenamedIsListedAgainAfterARestart) {
  // No second device after the first; yes to the rename.
  SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "no,yes");
  std::string schedule;
  {
    ProgramProcess client;
    const HWND column = Start(client);
    ASSERT_NE(column, nullptr) << ReadFileBytes(Boxes());
    PostCommand(column, kAddDevice);
    HWND edit = client.WaitForWindow("Add device info", kStartMs, L"#32770");
    ASSERT_NE(edit, nullptr);
    HWND page = ShownPage(edit);
    ASSERT_NE(page, nullptr);
    SetText(Item(edit, IDC_NAME), "gate");
    HWND series = Item(page, IDC_SERIES);
    SendMessageW(series, CB_SETCURSEL, 0, 0);  // the ready folder's language file lists B first
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_SERIES, CBN_SELCHANGE), reinterpret_cast<LPARAM>(series));
    ASSERT_EQ(GetText(series), "B series");
    SetText(Item(page, IDC_ADDRESS), "10.0.0.7");
    SetText(Item(page, IDC_PORT), "8080");
    SetText(Item(page, IDC_ACCOUNT), "admin");
    SetText(Item(page, IDC_PASSWORD), "o'hara");
    ClickButton(Item(edit, IDC_SAVE));
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(edit); })) << ReadFileBytes(Boxes());

    // A new record schedule of one time slot, made in the schedule manager and ticked for the
    // device.
    ClickControlTab(column, kRecordScheduleTab, true);
    HWND manager = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      PostCommand(column, kScheduleManager);
      return (manager = client.WaitForWindow("Schedules", kTryMs, L"#32770")) != nullptr;
    }, kStartMs));
    PostButton(Item(manager, IDC_NEW_SCHEDULE));
    HWND named = client.WaitForWindow("Add schedule", kStartMs, L"#32770");
    ASSERT_NE(named, nullptr);
    schedule = GetText(Item(named, IDC_NAME));
    HWND periods = ShownPage(named);
    ASSERT_NE(periods, nullptr);
    PostCommand(periods, ID_PERIOD_ADD);
    HWND slot = client.WaitForWindow("Time slot", kStartMs, L"#32770");
    ASSERT_NE(slot, nullptr);
    ClickButton(Item(slot, IDC_SAVE));
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(Item(periods, IDC_PERIOD_LIST), LVM_GETITEMCOUNT, 0, 0) == 1; }));
    ClickButton(Item(named, IDC_SAVE));
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(named); })) << ReadFileBytes(Boxes());
    HWND schedules = Item(manager, IDC_SCHEDULE_LIST);
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(schedules, LVM_GETITEMCOUNT, 0, 0) == 1; }));
    PostKey(schedules, VK_HOME);
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(schedules, LVM_GETSELECTEDCOUNT, 0, 0) == 1; }));
    PostClick(Item(manager, IDC_SCHEDULE_DEVICES), kFirstCheckX, kFirstCheckY);
    ASSERT_TRUE(WaitFor([&] { return Device("gate").find("planrec=" + schedule + ":,") != std::string::npos; }))
        << Device("gate");
    PostMessageW(manager, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(manager); }));

    // Renamed from the device list's own row.
    HWND pane = DeviceListPaneIn(column);
    PostClick(GetDlgItem(pane, kDeviceGrid), 60, 8);
    HWND rename = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      PostCommand(pane, kRenameDevice);
      return (rename = client.WaitForWindow("Change device name", kTryMs, L"#32770")) != nullptr;
    }, kStartMs)) << ReadFileBytes(Boxes());
    SetText(Item(rename, IDC_NEW_NAME), "yard");
    ClickButton(Item(rename, IDC_SAVE));
    ASSERT_TRUE(WaitFor([&] { return !Device("yard").empty(); })) << ReadFileBytes(Boxes());
    client.End();
  }
  EXPECT_EQ(Device("gate"), "");
  const std::string renamed = Device("yard");
  EXPECT_NE(renamed.find("dev_alias=yard,ip_domain=10.0.0.7,"), std::string::npos) << renamed;
  EXPECT_NE(renamed.find("passw=o'hara,"), std::string::npos) << renamed;
  EXPECT_NE(renamed.find("planrec=" + schedule + ":,"), std::string::npos) << renamed;

  // After the restart the list shows it under its new name: its row opens the modify dialog.
  ProgramProcess again;
  const HWND column = Start(again);
  ASSERT_NE(column, nullptr);
  PostClick(GetDlgItem(DeviceListPaneIn(column), kDeviceGrid), 60, 8);
  HWND modify = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    PostCommand(column, kModifyDevice);
    return (modify = again.WaitForWindow("Modify device info", kTryMs, L"#32770")) != nullptr;
  }, kStartMs)) << ReadFileBytes(Boxes());
  EXPECT_EQ(GetText(Item(modify, IDC_NAME)), "yard");
  HWND page = ShownPage(modify);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GetText(Item(page, IDC_ADDRESS)), "10.0.0.7");
  EXPECT_EQ(GetText(Item(page, IDC_PASSWORD)), "o'hara");
  again.End();
}

TEST_F(StationProgram, StorageFoldersAndAGroupAreThereAfterARestart) {
  const std::string storage = dir_.File("Store");
  ASSERT_TRUE(CreateDirectoryA(storage.c_str(), nullptr));
  WithRecordStore(Folder(), [] {
    ASSERT_EQ(CPublicSet::SaveToDb("gate", "dev_series=66,dev_alias=gate,ip_domain=10.0.0.7,\t\t\t\tport=80,account=,"
                                           "passw=, sch_alarm=0, sch_record=0,\t\t\t\tdev_passw=,dev_id=,tel=,"
                                           "video_para=,group=,planrec=,alarmtime=,",
                                   DeviceDbPath()), 1);
  });
  {
    ProgramProcess client;
    const HWND column = Start(client);
    ASSERT_NE(column, nullptr) << ReadFileBytes(Boxes());
    const HWND frame = GetAncestor(column, GA_ROOT);
    HWND settings = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      PostClick(BottomBar(frame), 490, 20);
      return (settings = client.WaitForWindow("System settings", kTryMs, L"#32770")) != nullptr;
    }, kStartMs));
    // The storage list: the new folder typed into the first place, over the program folder.
    PostButton(Item(settings, IDC_SETTINGS_PICK_STORAGE));
    HWND places = client.WaitForWindow("Storage location", kStartMs, L"#32770");
    ASSERT_NE(places, nullptr);
    HWND list = Item(places, IDC_STORAGE_LIST);
    // Enter on the first row edits its number, Enter again its folder (the program folder).
    PostKey(list, VK_HOME);
    HWND number = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      PostKey(list, VK_RETURN);
      return (number = ShownEditor(list)) != nullptr;
    }, kStartMs));
    PostKey(number, VK_RETURN);
    HWND folder = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (folder = ShownEditor(list)) && GetText(folder).find('\\') != std::string::npos; }));
    SetText(folder, storage.c_str());
    // Enter keeps the text and moves on to the browse cell, whose folder picker is cancelled.
    PostKey(folder, VK_RETURN);
    HWND picker = client.WaitForWindow("Browse for Folder", kStartMs, L"#32770");
    ASSERT_NE(picker, nullptr);
    PostCommand(picker, IDCANCEL);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(picker); }));
    PostButton(Item(places, IDC_STORAGE_OK));
    ASSERT_TRUE(WaitFor([&] { return GetText(Item(settings, IDC_SETTINGS_STORAGE)) == storage; }))
        << GetText(Item(settings, IDC_SETTINGS_STORAGE));
    ClickButton(Item(settings, IDC_SETTINGS_OK));
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(settings); })) << ReadFileBytes(Boxes());

    // A group of the one device, cycled every 5 minutes.
    HWND groups = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      PostCommand(column, kGroupDialog);
      return (groups = client.WaitForWindow("Device groups", kTryMs, L"#32770")) != nullptr;
    }, kStartMs));
    SetText(Item(groups, IDC_GROUP_NAME), "Hall");
    ClickButton(Item(groups, IDC_GROUP_ADD));
    PostClick(Item(groups, IDC_GROUP_GRID), kFirstCheckX, kFirstCheckY);
    ASSERT_TRUE(WaitFor([&] { return Device("gate").find("group=Hall:,") != std::string::npos; })) << Device("gate");
    SetText(Item(groups, IDC_GROUP_MINUTES), "5");
    ClickButton(Item(groups, IDC_GROUP_SAVE_MINUTES));
    ASSERT_TRUE(WaitFor([&] { return Settings().find("groupSpanTime=5,") != std::string::npos; })) << Settings();
    client.End();
  }
  EXPECT_NE(Settings().find("file_path=" + storage + ","), std::string::npos) << Settings();

  ProgramProcess again;
  const HWND column = Start(again);
  ASSERT_NE(column, nullptr);
  // The groups dialog shows the minutes; closed, the control column lists the group.
  HWND groups = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    PostCommand(column, kGroupDialog);
    return (groups = again.WaitForWindow("Device groups", kTryMs, L"#32770")) != nullptr;
  }, kStartMs));
  EXPECT_EQ(GetText(Item(groups, IDC_GROUP_MINUTES)), "5");
  PostMessageW(groups, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return SendMessageW(GetDlgItem(column, 1024), LVM_GETITEMCOUNT, 0, 0) == 1; }))
      << "the one group";
  // The settings show the storage folder.
  HWND settings = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    PostClick(BottomBar(GetAncestor(column, GA_ROOT)), 490, 20);
    return (settings = again.WaitForWindow("System settings", kTryMs, L"#32770")) != nullptr;
  }, kStartMs));
  EXPECT_EQ(GetText(Item(settings, IDC_SETTINGS_STORAGE)), storage);
  again.End();
}

}  // namespace
