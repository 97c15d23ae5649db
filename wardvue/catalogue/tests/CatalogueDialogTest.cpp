// The catalogue's dialogs on real windows, run modally and driven by messages from a second
// thread as an operator would; every result is read back from the record files through the
// record store, from the device list's recorder and from the logged message boxes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "BoxLog.h"
#include "CatalogueFixture.h"
#include "CatalogueText.h"
#include "devices/schedules/ScheduleTexts.h"
#include "dialogs/devices/CChangeAliasDialog.h"
#include "dialogs/devices/CDeviceEditDialog.h"
#include "dialogs/schedules/CScheduleDialog.h"
#include "language/SeriesNames.h"
#include "mfc/app/CWinApp.h"
#include "panelkit/records/StDevInfo.h"
#include "panes/DeviceListReceiver.h"
#include "records/DeviceRecord.h"
#include "records/ScheduleRecords.h"
#include "res/CatalogueResource.h"
#include "res/resource.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

namespace {

using namespace testing_support;
using namespace catalogue;

// The test program's application object, built before any test runs, so that MFC code asking for
// the application finds one.
class CatalogueTestApp : public CWinApp {
 public:
  CatalogueTestApp() : CWinApp("WardvueCatalogueTest") {}
} g_app;

// What the device list was told.
class RecordingList : public DeviceListReceiver {
 public:
  // One shape for all three notifications: an append fills name and other with the alias and
  // address, a rename with the old and new name, and an update leaves other empty and fills kind
  // and update instead.
  struct Call {
    std::string what, name, other;
    int kind = 0;
    DeviceUpdate update;
  };
  // The recorder takes ownership of each appended device, as AppendDevice hands it a raw pointer,
  // and frees them when the test ends.
  ~RecordingList() {
    for (_stDEVINFO* device : owned_) delete device;
  }
  void AppendDevice(_stDEVINFO* device) override {
    // The calls arrive on the dialog's thread while a driver on another thread may ask for them,
    // so every access to calls_ goes through this mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    owned_.push_back(device);
    calls_.push_back({"append", device->alias, device->address, 0, {}});
  }
  void UpdateDeviceRecord(const char* name, int kind, const DeviceUpdate& update) override {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({"update", name, "", kind, update});
  }
  void AddOrRenameRow(int kind, const char* oldName, const char* newName) override {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({"rename", oldName, newName, kind, {}});
  }
  // Returns a copy, so a test can walk through the calls without holding the lock.
  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  // Public so that tests can look at the appended devices after the dialog has closed; the
  // pointers stay valid as long as the recorder lives.
  std::vector<_stDEVINFO*> owned_;

 private:
  std::mutex mutex_;
  std::vector<Call> calls_;
};

// Packs the eight raw bytes of a period into a string with an explicit length, so zero bytes are
// compared too and a mismatch is printed by the test framework.
std::string Bytes(const CSchTime& period) { return std::string(reinterpret_cast<const char*>(period.Bytes()), 8); }

// Looks among a dialog's children for a visible window of class "#32770", the system's dialog
// class, which the pages have as child dialogs. Hidden pages are passed over, and returning FALSE
// ends the enumeration at the first hit.
struct PageFinder {
  HWND found = nullptr;
  static BOOL CALLBACK Visit(HWND window, LPARAM param) {
    auto* self = reinterpret_cast<PageFinder*>(param);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(window)) self->found = window;
    return self->found ? FALSE : TRUE;
  }
};

// The page the dialog shows.
HWND ShownPage(HWND dialog) {
  PageFinder finder;
  // The driver runs beside the dialog's own thread, so the page may not be visible yet and the
  // search is repeated. If none turns up, the result is null and the caller has to check it.
  WaitFor([&] {
    EnumChildWindows(dialog, PageFinder::Visit, reinterpret_cast<LPARAM>(&finder));
    return finder.found != nullptr;
  });
  return finder.found;
}

// Like PageFinder, but for top-level windows of a thread: the dialog named in except is skipped,
// so the hit is one opened over it.
struct OtherDialog {
  HWND except, found = nullptr;
  static BOOL CALLBACK Visit(HWND window, LPARAM param) {
    auto* self = reinterpret_cast<OtherDialog*>(param);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (window != self->except && std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(window))
      self->found = window;
    return self->found ? FALSE : TRUE;
  }
};

// A second dialog of the thread over dialog (a period editor).
HWND WaitForEditor(DWORD thread, HWND dialog) {
  // Sets except to the dialog below; found keeps its null default until a match is seen.
  OtherDialog finder{dialog};
  WaitFor([&] {
    EnumThreadWindows(thread, OtherDialog::Visit, reinterpret_cast<LPARAM>(&finder));
    return finder.found != nullptr;
  });
  return finder.found;
}

// Chooses a series by its displayed name, so the name must be one that the language file of SetUp
// defines, such as "B series".
void SelectSeries(HWND page, const char* name) {
  HWND combo = Item(page, IDC_SERIES);
  // Widens byte by byte, which is right for plain ASCII names only.
  const std::wstring wide(name, name + std::strlen(name));
  // A start index of -1 searches the whole list from the top.
  const LRESULT index = SendMessageW(combo, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(wide.c_str()));
  SendMessageW(combo, CB_SETCURSEL, index, 0);
  // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand; without it
  // the page would not react to the new series.
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_SERIES, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void SelectRow(HWND list, int row) {
  LVITEMW item = {};
  // Only the states named in the mask change, so selection and focus are both set and the other
  // state bits of the row are left alone.
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

int Rows(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

void SetTime(HWND picker, int hour, int minute, int second) {
  SYSTEMTIME time = {};
  // Today's date fills the other fields, since the picker needs a valid full date even where only
  // the time matters.
  GetLocalTime(&time);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

// Closes a period editor that a failed step left open, so the dialog under it can end.
struct EditorCloser {
  HWND editor = nullptr;
  // Runs when a failed ASSERT leaves the driver function early. The close is posted, not sent, so
  // the driver does not wait for the editor, and an editor that has already gone is left alone.
  ~EditorCloser() {
    if (editor && IsWindow(editor)) PostMessageW(editor, WM_CLOSE, 0, 0);
  }
};

// Sets the state directly, without the BN_CLICKED a real click gives. It serves boxes whose state
// is read on save; where the page must react at once the tests use ClickButton.
void SetCheck(HWND box, bool checked) {
  SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

class CatalogueDialogTest : public ::testing::Test {
 protected:
  // Prepares a temporary record folder, a small language file and the message box log. The order
  // matters: the language must be loaded before LoadSeriesNames and LoadScheduleTexts take their
  // names from it.
  void SetUp() override {
    ASSERT_TRUE(fixture_.Made());
    const std::string& folder = fixture_.Records().Dir().Path();
    ASSERT_TRUE(WriteFileBytes(folder + "LangWard.ini",
                               Utf16File("[Lang]\r\n#Dev_A=All\r\n#Dev_B=B series\r\n#Dev_H=H series\r\n"
                                         "#Dev_N=N series\r\n#0169=Sun,Mon,Tue,Wed,Thu,Fri,Sat\r\n"
                                         "#0170=Motion,Input\r\n#0171=Siren,Snapshot,Record\r\n")));
    g_language.SetPrefix('#');
    ASSERT_TRUE(g_language.Load(folder.c_str(), "LangWard.ini", IDR_BUILTIN_LANGUAGE, 2));
    LoadSeriesNames(g_language);
    LoadScheduleTexts();
    boxLog_ = fixture_.Records().Dir().File("boxes.log");
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", boxLog_.c_str());
    // Dialogs run on the test's own thread; WaitForEditor needs its id to find a period editor
    // from the driver's thread.
    thread_ = GetCurrentThreadId();
  }
  void TearDown() override {
    // Environment variables outlast the test object, so both are removed to keep the answers and
    // the log of one test out of the next.
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", nullptr);
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", nullptr);
    DropQuitMessage();
  }

  // Takes the answers as a comma-separated list in the order in which the boxes appear, so a test
  // that shows one more box has to add its answer at the right place.
  static void Answers(const char* answers) { SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", answers); }
  std::string Boxes() const { return ReadFileBytes(boxLog_); }
  // What a box of key shows: its text (the built-in English where the test's language file has
  // none) up to its first conversion or line break.
  static std::string Shown(const char* key) {
    // A box shows its text with values filled in, so only the part before the first '%' can be
    // searched for. A text such as "Add %s?" would be looked up as "Add "; one without either
    // character is used whole.
    const std::string text(Text(key));
    return text.substr(0, text.find_first_of("%\r"));
  }
  // The position in seen moves past each hit, so waiting twice for the same key needs two showings
  // of the box.
  bool WaitForBox(const char* key, size_t& seen) const { return WaitForBoxInLog(boxLog_, Shown(key).c_str(), seen); }

  // Puts a device straight into the records, bypassing the dialog. The ASSERT ends only this
  // helper; the calling test goes on after a failure.
  static void StoreDevice(const char* name, char series, const char* address, unsigned port) {
    DeviceGeneral device;
    device.name = name;
    device.series = series;
    device.address = address;
    device.port = port;
    ASSERT_TRUE(StoreNewDevice(EditorDeviceValue(device), name));
  }

  // The device list's modify command on a page of the named device.
  void OpenModify(CDeviceEditDialog& dialog, int page, const char* name) {
    // These members must be set before DoModal, as the dialog opens on the page and device they
    // name.
    dialog.m_owner = &list_;
    dialog.m_mode = CDeviceEditDialog::kModify;
    dialog.m_page = page;
    dialog.m_name = name;
  }

  CatalogueFixture fixture_;
  RecordingList list_;
  std::string boxLog_;
  DWORD thread_ = 0;
};

// Five saves in one session: a good one, three that are refused and another good one. The answers
// follow that order: "yes" carries on with a new device, three "ok" close the refusals, and "no"
// ends the dialog with IDOK.
TEST_F(CatalogueDialogTest, AddingDevicesOneAfterAnother) {
  StoreDevice("door", 'B', "10.0.0.9", 80);
  CDeviceEditDialog dialog;
  dialog.m_owner = &list_;
  Answers("yes,ok,ok,ok,no");
  size_t seen = 0;
  const INT_PTR result = RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    HWND page = ShownPage(window);
    ASSERT_TRUE(page);
    SetText(Item(window, IDC_NAME), "gate");
    SelectSeries(page, "B series");
    // Typed with leading zeros on purpose; the stored record below must hold 192.168.1.10.
    SetText(Item(page, IDC_ADDRESS), "192.168.001.010");
    SetText(Item(page, IDC_PORT), "80");
    ClickButton(Item(window, IDC_SAVE));
    ASSERT_TRUE(WaitForBox("#0237", seen));
    // Waits for the clearing itself, not just the box; otherwise it could wipe the next name and
    // address typed by the driver.
    ASSERT_TRUE(WaitFor([&] { return GetText(Item(page, IDC_ADDRESS)).empty(); })) << "Yes clears the fields";
    EXPECT_EQ(GetText(Item(window, IDC_NAME)), "");

    SetText(Item(window, IDC_NAME), "GATE");
    SetText(Item(page, IDC_ADDRESS), "10.0.0.2");
    SetText(Item(page, IDC_PORT), "80");
    ClickButton(Item(window, IDC_SAVE));
    EXPECT_TRUE(WaitForBox("#0234", seen)) << "names are unique whatever their case";

    // The slash makes the name unusable, although the address and port left from the step before
    // are still free.
    SetText(Item(window, IDC_NAME), "cam/1");
    ClickButton(Item(window, IDC_SAVE));
    EXPECT_TRUE(WaitForBox(kBadDeviceName, seen));

    SetText(Item(window, IDC_NAME), "yard");
    // The port edit still holds 80 from the earlier step, so together with this address it matches
    // the stored door.
    SetText(Item(page, IDC_ADDRESS), "10.0.0.9");
    ClickButton(Item(window, IDC_SAVE));
    EXPECT_TRUE(WaitForBox("#0215", seen)) << "the address and port of door";

    SetText(Item(page, IDC_ADDRESS), "10.0.0.3");
    SetText(Item(page, IDC_PORT), "81");
    ClickButton(Item(window, IDC_SAVE));
  });
  EXPECT_EQ(result, IDOK);
  DeviceGeneral gate;
  gate.name = "gate";
  gate.series = 'B';
  gate.address = "192.168.1.10";
  gate.port = 80;
  // Comparing the whole record text covers every field the editor writes, including those left at
  // their defaults.
  EXPECT_EQ(CatalogueFixture::Device("gate"), std::string(EditorDeviceValue(gate)));
  EXPECT_NE(CatalogueFixture::Device("yard").find("ip_domain=10.0.0.3,"), std::string::npos);
  const auto calls = list_.Calls();
  // Two entries for five saves: a refused save must not reach the device list.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].what + calls[0].name + calls[0].other, "appendgate192.168.1.10");
  EXPECT_EQ(calls[1].name, "yard");
  EXPECT_EQ(list_.owned_[0]->seriesLetter, 'B');
  EXPECT_EQ(list_.owned_[1]->port, 81);
}

// Follows one change through all its stages: the page opens with the stored values, the save
// rewrites the record, and the list receives one update with the new fields.
TEST_F(CatalogueDialogTest, ModifyingADeviceChangesItsRecordAndTheList) {
  StoreDevice("gate", 'B', "10.0.0.1", 80);
  CDeviceEditDialog dialog;
  OpenModify(dialog, CDeviceEditDialog::kGeneralPage, "gate");
  RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    HWND page = ShownPage(window);
    ASSERT_TRUE(page);
    EXPECT_EQ(GetText(Item(page, IDC_ADDRESS)), "10.0.0.1");
    EXPECT_EQ(GetText(Item(page, IDC_PORT)), "80");
    // The name is the record's key, so the modify page shows it read-only; changing it is the job
    // of CChangeAliasDialog.
    EXPECT_TRUE(GetWindowLongW(Item(window, IDC_NAME), GWL_STYLE) & ES_READONLY);
    SelectSeries(page, "H series");
    SetText(Item(page, IDC_PORT), "8080");
    SetText(Item(page, IDC_ACCOUNT), "admin");
    // The apostrophe checks that a quote in a value survives being stored and read back.
    SetText(Item(page, IDC_PASSWORD), "it's");
    ClickButton(Item(window, IDC_SAVE));
  });
  DeviceGeneral stored;
  ASSERT_TRUE(ReadDeviceGeneral("gate", stored));
  EXPECT_EQ(stored.series, 'H');
  EXPECT_EQ(stored.port, 8080u);
  EXPECT_EQ(std::string(stored.password), "it's");
  // The test never enters a device id, yet after the save the record holds the device's name as
  // its id.
  EXPECT_EQ(std::string(stored.deviceId), "gate");
  const auto calls = list_.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, DeviceListReceiver::kGeneralInfo);
  EXPECT_EQ(calls[0].update.fields.port, 8080u);
  EXPECT_EQ(std::string(calls[0].update.fields.account), "admin");
}

// Each save attempt lacks one thing less than the one before: first an arm setting, then a
// trigger, then an action. The fourth attempt is complete and is the only one to be stored.
TEST_F(CatalogueDialogTest, AllTimeOnTheAlarmPage) {
  StoreDevice("gate", 'B', "10.0.0.1", 80);
  CDeviceEditDialog dialog;
  OpenModify(dialog, CDeviceEditDialog::kAlarmPage, "gate");
  size_t seen = 0;
  RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    HWND page = ShownPage(window);
    ASSERT_TRUE(page && GetDlgItem(page, IDC_ALL_TIME));
    // The period tool bar stands clear of the list it works on.
    RECT tools{}, list{}, overlap{};
    // The tool bar is found by its window class, as a child of the page.
    ASSERT_TRUE(GetWindowRect(FindWindowExW(page, nullptr, L"ToolbarWindow32", nullptr), &tools));
    GetWindowRect(Item(page, IDC_PERIOD_LIST), &list);
    // IntersectRect returns FALSE when the two rectangles share no area.
    EXPECT_FALSE(IntersectRect(&overlap, &tools, &list));
    ClickButton(Item(window, IDC_SAVE));
    EXPECT_TRUE(WaitForBox("#0222", seen)) << "enabled without an arm setting";
    ClickButton(Item(page, IDC_ALL_TIME));
    // With all time chosen the single periods do not apply, so the list must be disabled.
    EXPECT_FALSE(IsWindowEnabled(Item(page, IDC_PERIOD_LIST)));
    ClickButton(Item(window, IDC_SAVE));
    EXPECT_TRUE(WaitForBox("#0223", seen));
    ClickButton(Item(page, IDC_TRIGGER_MOTION));
    ClickButton(Item(window, IDC_SAVE));
    EXPECT_TRUE(WaitForBox("#0224", seen));
    ClickButton(Item(page, IDC_ACTION_SNAPSHOT));
    ClickButton(Item(window, IDC_SAVE));
  });
  // Ticking motion and snapshot has to give the same period as AllTimePeriod(1, 2), stored under
  // the device's first number.
  EXPECT_EQ(CatalogueFixture::Schedule("gate;1"),
            std::string(PeriodRecordValue(ScheduleKind::kAlarm, "gate", AllTimePeriod(1, 2))));
  // The save also sets the alarm flag in the device's own record, apart from the schedule file.
  EXPECT_NE(CatalogueFixture::Device("gate").find(" sch_alarm=1,"), std::string::npos);
  const auto calls = list_.Calls();
  // Four clicks on save but one notification: the three refused attempts told the list nothing.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, DeviceListReceiver::kAlarmSchedule);
  ASSERT_EQ(calls[0].update.periods.size(), 1u);
  EXPECT_EQ(Bytes(calls[0].update.periods[0]), Bytes(AllTimePeriod(1, 2)));
}

// Starts each test with a device that has three record periods, 06:00 to 07:00, 09:00 to 10:00 and
// 12:00 to 13:00, and a dialog set to open on the record page.
class RecordPageTest : public CatalogueDialogTest {
 protected:
  void SetUp() override {
    CatalogueDialogTest::SetUp();
    StoreDevice("gate", 'B', "10.0.0.1", 80);
    for (int hour : {6, 9, 12}) {
      SYSTEMTIME start = {}, end = {};
      start.wHour = static_cast<WORD>(hour);
      end.wHour = static_cast<WORD>(hour + 1);
      periods_.push_back(RecordPeriod(start, end));
    }
    // Stored through the same function that the editor's periods go through, so the page opens
    // with three rows; periods_ remains as the expected order.
    ASSERT_EQ(ReplaceOwnerPeriods("gate", ScheduleKind::kRecord, true, periods_), ScheduleSave::kSaved);
    OpenModify(dialog_, CDeviceEditDialog::kRecordPage, "gate");
  }
  std::vector<CSchTime> periods_;
  CDeviceEditDialog dialog_;
};

TEST_F(RecordPageTest, DeletingTheSecondOfThreePeriods) {
  // Answers the question that the delete command asks.
  Answers("yes");
  RunModal([&] { return dialog_.DoModal(); }, [&](HWND window) {
    HWND page = ShownPage(window);
    HWND list = Item(page, IDC_PERIOD_LIST);
    ASSERT_EQ(Rows(list), 3);
    // Rows count from 0, so this is the 09:00 period.
    SelectRow(list, 1);
    // Sent, not posted: the call returns after the page has handled the command, so the rows can
    // be counted at once.
    SendMessageW(page, WM_COMMAND, ID_PERIOD_DELETE, 0);
    ASSERT_EQ(Rows(list), 2);
    wchar_t number[8] = {};
    LVITEMW item = {};
    item.iSubItem = 0;
    item.pszText = number;
    item.cchTextMax = 8;
    // Reads the first column of the second row, formerly the third. It must now show 2 instead of
    // 3.
    SendMessageW(list, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(number, L"2") << "the rows are numbered again";
    ClickButton(Item(window, IDC_SAVE));
  });
  const std::vector<CSchTime> stored = ReadOwnerPeriods("gate", ScheduleKind::kRecord);
  ASSERT_EQ(stored.size(), 2u);
  // The remaining periods are the first and third of the original ones, with their bytes unchanged
  // and their order kept.
  EXPECT_EQ(Bytes(stored[0]), Bytes(periods_[0]));
  EXPECT_EQ(Bytes(stored[1]), Bytes(periods_[2]));
  ASSERT_EQ(list_.Calls().size(), 1u);
  EXPECT_EQ(list_.Calls()[0].kind, DeviceListReceiver::kRecordSchedule);
}

TEST_F(RecordPageTest, AnUnchangedSaveWritesNothing) {
  // The file's bytes are kept from before the dialog opens, so even a rewrite with reordered
  // content would be noticed.
  const std::string before = ReadFileBytes(std::string(ScheduleDbPath()));
  RunModal([&] { return dialog_.DoModal(); }, [&](HWND window) {
    ShownPage(window);
    ClickButton(Item(window, IDC_SAVE));
  });
  EXPECT_EQ(ReadFileBytes(std::string(ScheduleDbPath())), before);
  // The list must stay quiet too, since nothing was changed for it to show.
  EXPECT_TRUE(list_.Calls().empty());
}

TEST_F(RecordPageTest, TimeSlotsAreCheckedBeforeTheyJoin) {
  size_t seen = 0;
  RunModal([&] { return dialog_.DoModal(); }, [&](HWND window) {
    HWND page = ShownPage(window);
    HWND list = Item(page, IDC_PERIOD_LIST);
    // Posted, because the command opens a modal editor: a sent message would return only after the
    // editor closed, and the driver could not operate it.
    PostMessageW(page, WM_COMMAND, ID_PERIOD_ADD, 0);
    EditorCloser closer;
    HWND editor = closer.editor = WaitForEditor(thread_, window);
    ASSERT_TRUE(editor);
    // Start and end lie 29 seconds apart within the same minute, which the editor refuses.
    SetTime(Item(editor, IDC_START_TIME), 8, 0, 30);
    SetTime(Item(editor, IDC_END_TIME), 8, 0, 59);
    ClickButton(Item(editor, IDC_SAVE));
    EXPECT_TRUE(WaitForBox("#0274", seen));
    // Exactly the second period that SetUp stored.
    SetTime(Item(editor, IDC_START_TIME), 9, 0, 0);
    SetTime(Item(editor, IDC_END_TIME), 10, 0, 0);
    ClickButton(Item(editor, IDC_SAVE));
    EXPECT_TRUE(WaitForBox("#0275", seen)) << "09:00-10:00 is listed";
    // Overlaps none of the stored periods, so it joins as the fourth row; the odd seconds show
    // below that they are kept.
    SetTime(Item(editor, IDC_START_TIME), 22, 0, 0);
    SetTime(Item(editor, IDC_END_TIME), 23, 30, 15);
    ClickButton(Item(editor, IDC_SAVE));
    // The editor hands over its period on the other thread, so the new row has to be awaited
    // before the page is saved.
    ASSERT_TRUE(WaitFor([&] { return Rows(list) == 4; }));
    ClickButton(Item(window, IDC_SAVE));
  });
  const std::vector<CSchTime> stored = ReadOwnerPeriods("gate", ScheduleKind::kRecord);
  ASSERT_EQ(stored.size(), 4u);
  // Hours, minutes and seconds of 22:00:00 and 23:30:15, then two zero bytes. The length 8 is
  // given because the text contains zeros and would otherwise end after the first byte.
  EXPECT_EQ(Bytes(stored[3]), std::string("\x16\x00\x00\x17\x1E\x0F\x00\x00", 8));
}

// One editor session is refused for each missing part and for a time that is too short, then adds
// one period for three weekdays at once. A second session meets a weekday that already has its
// period.
TEST_F(CatalogueDialogTest, AlarmPeriodsForSeveralWeekdaysAndTheirRefusals) {
  StoreDevice("gate", 'B', "10.0.0.1", 80);
  CDeviceEditDialog dialog;
  OpenModify(dialog, CDeviceEditDialog::kAlarmPage, "gate");
  size_t seen = 0;
  RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    HWND page = ShownPage(window);
    HWND list = Item(page, IDC_PERIOD_LIST);
    // Chooses the schedule setting in place of all time, so that the periods in the list apply.
    ClickButton(Item(page, IDC_SCHEDULE_ARMED));
    PostMessageW(page, WM_COMMAND, ID_PERIOD_ADD, 0);
    EditorCloser closer;
    HWND editor = closer.editor = WaitForEditor(thread_, window);
    ASSERT_TRUE(editor);
    SetTime(Item(editor, IDC_START_TIME), 10, 44, 0);
    SetTime(Item(editor, IDC_END_TIME), 11, 0, 0);
    // Each row leaves out one part: the weekday, the trigger or the action. The refusal named last
    // in the row is the box expected for it.
    struct Step {
      std::vector<int> days;
      bool trigger, action;
      const char* refusal;
    } steps[] = {
        {{}, true, true, "#0173"},
        {{IDC_DAY_MONDAY}, false, true, "#0174"},
        {{IDC_DAY_MONDAY}, true, false, "#0175"},
    };
    for (const Step& step : steps) {
      // The editor stays open after a refusal and keeps its ticks, so the three days are cleared
      // before each step sets its own.
      for (int id : {IDC_DAY_MONDAY, IDC_DAY_WEDNESDAY, IDC_DAY_FRIDAY}) SetCheck(Item(editor, id), false);
      for (int id : step.days) SetCheck(Item(editor, id), true);
      SetCheck(Item(editor, IDC_PERIOD_MOTION), step.trigger);
      SetCheck(Item(editor, IDC_PERIOD_SNAPSHOT), step.action);
      ClickButton(Item(editor, IDC_SAVE));
      EXPECT_TRUE(WaitForBox(step.refusal, seen)) << step.refusal;
    }
    // 10:44:00 to 10:44:30 is too short and is refused; the end is put back to 11:00 right after.
    SetTime(Item(editor, IDC_END_TIME), 10, 44, 30);
    ClickButton(Item(editor, IDC_SAVE));
    EXPECT_TRUE(WaitForBox("#0172", seen));
    SetTime(Item(editor, IDC_END_TIME), 11, 0, 0);
    for (int id : {IDC_DAY_MONDAY, IDC_DAY_WEDNESDAY, IDC_DAY_FRIDAY}) SetCheck(Item(editor, id), true);
    // The last step left the trigger ticked and the action clear, so only the action has to be
    // added here.
    SetCheck(Item(editor, IDC_PERIOD_SNAPSHOT), true);
    ClickButton(Item(editor, IDC_SAVE));
    // One save gives three rows, one for each ticked weekday.
    ASSERT_TRUE(WaitFor([&] { return Rows(list) == 3; }));
    // The old editor must be gone from view first, or the next WaitForEditor could return it
    // instead of the new one.
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor) || !IsWindowVisible(editor); }));

    PostMessageW(page, WM_COMMAND, ID_PERIOD_ADD, 0);
    editor = closer.editor = WaitForEditor(thread_, window);
    ASSERT_TRUE(editor);
    // A different trigger and action do not help: the day is refused because it is already listed.
    SetCheck(Item(editor, IDC_DAY_WEDNESDAY), true);
    SetCheck(Item(editor, IDC_PERIOD_INPUT), true);
    SetCheck(Item(editor, IDC_PERIOD_SIREN), true);
    ClickButton(Item(editor, IDC_SAVE));
    EXPECT_TRUE(WaitForBox("#0176", seen)) << "Wednesday has its period";
    ClickButton(Item(editor, IDC_CLOSE));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor) || !IsWindowVisible(editor); }));
    EXPECT_EQ(Rows(list), 3);
    ClickButton(Item(window, IDC_SAVE));
  });
  const std::vector<CSchTime> stored = ReadOwnerPeriods("gate", ScheduleKind::kAlarm);
  ASSERT_EQ(stored.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Weekdays are stored from Sunday as 1, so i = 0, 1, 2 gives 2, 4 and 6.
    const char weekday = static_cast<char>(2 + 2 * i);  // Monday, Wednesday, Friday
    // The first six bytes are the times 10:44:00 and 11:00:00. The length 7 keeps their zero bytes
    // in the string before the weekday is appended.
    EXPECT_EQ(Bytes(stored[i]), std::string("\x0A\x2C\x00\x0B\x00\x00\x0A", 7) + weekday) << i;
  }
}

// A period list near its 100 rows (a file may hold alarm periods of no weekday): the days that
// no longer fit are counted in a box, the others join.
TEST_F(CatalogueDialogTest, DaysPastAFullPeriodListAreCounted) {
  StoreDevice("gate", 'B', "10.0.0.1", 80);
  SYSTEMTIME start = {}, end = {};
  end.wHour = 1;
  // Weekday 0 matches no day, so these 95 periods fill the list without blocking any of the days
  // ticked below.
  ASSERT_EQ(ReplaceOwnerPeriods("gate", ScheduleKind::kAlarm, true,
                                std::vector<CSchTime>(95, AlarmPeriod(0, start, end, 1, 2))),
            ScheduleSave::kSaved);
  CDeviceEditDialog dialog;
  OpenModify(dialog, CDeviceEditDialog::kAlarmPage, "gate");
  Answers("ok");
  size_t seen = 0;
  RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    HWND page = ShownPage(window);
    HWND list = Item(page, IDC_PERIOD_LIST);
    ASSERT_EQ(Rows(list), 95);
    PostMessageW(page, WM_COMMAND, ID_PERIOD_ADD, 0);
    EditorCloser closer;
    HWND editor = closer.editor = WaitForEditor(thread_, window);
    ASSERT_TRUE(editor);
    // Seven days for five free rows: 95 + 5 = 100, so two days are left over and must be the
    // number in the box.
    for (int id : {IDC_DAY_SUNDAY, IDC_DAY_MONDAY, IDC_DAY_TUESDAY, IDC_DAY_WEDNESDAY, IDC_DAY_THURSDAY,
                   IDC_DAY_FRIDAY, IDC_DAY_SATURDAY})
      SetCheck(Item(editor, id), true);
    SetCheck(Item(editor, IDC_PERIOD_MOTION), true);
    SetCheck(Item(editor, IDC_PERIOD_SIREN), true);
    ClickButton(Item(editor, IDC_SAVE));
    EXPECT_TRUE(WaitForBox(kDaysNotAdded, seen));
    // WaitForBox compares the text only up to its first conversion; this line also checks the
    // number filled in.
    EXPECT_NE(Boxes().find(std::string(FormatText(kDaysNotAdded, 2))), std::string::npos) << Boxes();
    ASSERT_TRUE(WaitFor([&] { return Rows(list) == 100; }));
    ClickButton(Item(window, IDC_SAVE));
  });
  const std::vector<CSchTime> stored = ReadOwnerPeriods("gate", ScheduleKind::kAlarm);
  ASSERT_EQ(stored.size(), 100u);
  // The last row is the fifth added day. With Sunday as 1 that is Thursday, so Friday and Saturday
  // were the two left out.
  EXPECT_EQ(stored[99].GetWeekday(), 5) << "Sunday to Thursday joined, in weekday order";
}

// Tries two names that are taken, declines the question once and then accepts it. The device's
// record and both kinds of its schedule records must move to the new name, and the leftovers of
// another name must stay.
TEST_F(CatalogueDialogTest, RenamingADeviceWithItsOwnPeriods) {
  StoreDevice("gate", 'B', "10.0.0.1", 80);
  StoreDevice("door", 'B', "10.0.0.2", 80);
  SYSTEMTIME start = {}, end = {};
  end.wHour = 1;
  ASSERT_EQ(ReplaceOwnerPeriods("gate", ScheduleKind::kRecord, true, {RecordPeriod(start, end)}), ScheduleSave::kSaved);
  ASSERT_EQ(ReplaceOwnerPeriods("gate", ScheduleKind::kAlarm, true, {AllTimePeriod(1, 1)}), ScheduleSave::kSaved);
  // Records an earlier delete left behind: the name owns numbers gate's records would take.
  const std::string ghost = "m_type=0,dev_alias=ghost, m_time_plan=12345678,";
  ASSERT_TRUE(CatalogueFixture::PutSchedule("ghost;1", ghost));
  CChangeAliasDialog dialog;
  dialog.m_owner = &list_;
  dialog.m_currentName = "gate";
  // Two "ok" close the refusals, "no" declines the rename and "yes" accepts it on the second try.
  Answers("ok,ok,no,yes");
  size_t seen = 0;
  RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    EXPECT_EQ(GetText(Item(window, IDC_NAME)), "gate");
    // Differs from the stored door only in letter case and is still taken.
    SetText(Item(window, IDC_NEW_NAME), "DOOR");
    ClickButton(Item(window, IDC_SAVE));
    EXPECT_TRUE(WaitForBox("#0207", seen));
    SetText(Item(window, IDC_NEW_NAME), "ghost");
    ClickButton(Item(window, IDC_SAVE));
    EXPECT_TRUE(WaitForBox("#0207", seen)) << "a name that owns schedule records is taken";
    EXPECT_EQ(Boxes().find(Shown("#0208")), std::string::npos) << "refused before the question";
    SetText(Item(window, IDC_NEW_NAME), "yard");
    ClickButton(Item(window, IDC_SAVE));
    EXPECT_TRUE(WaitForBox("#0208", seen));
    EXPECT_TRUE(IsWindowVisible(window)) << "No keeps the dialog";
    // The dialog kept the new name after No, so a second click asks again without any typing.
    ClickButton(Item(window, IDC_SAVE));
  });
  // The record period and the alarm period keep their numbers 1 and 2, and the owner name inside
  // each value changes along with the key.
  EXPECT_NE(CatalogueFixture::Schedule("yard;1").find("m_type=0,dev_alias=yard,"), std::string::npos);
  EXPECT_NE(CatalogueFixture::Schedule("yard;2").find("m_type=1,dev_alias=yard,"), std::string::npos);
  EXPECT_EQ(CatalogueFixture::Schedule("ghost;1"), ghost);
  // Counts by owner: ghost neither gained nor lost a record, and none is left under the old name.
  EXPECT_EQ(CPublicSet::GetDbCount("ghost", ScheduleDbPath()), 1);
  EXPECT_EQ(CPublicSet::GetDbCount("gate", ScheduleDbPath()), 0);
  EXPECT_NE(CatalogueFixture::Device("yard").find("dev_alias=yard,"), std::string::npos);
  const auto calls = list_.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].what + calls[0].name + ">" + calls[0].other, "renamegate>yard");
}

// The manager with the place of a device row's check box for the driver.
class ScheduleManager : public CScheduleDialog {
 public:
  // Column 1 holds the check boxes. The rectangle comes from the grid member, which only a derived
  // class can reach, and is in the grid's client coordinates as the posted click needs.
  CRect CheckCell(int row) const {
    CRect cell;
    m_grid.GetCellRect(row, 1, &cell);
    return cell;
  }
};

// Checks that a click on a device's box writes its record at once, with no save step, and that the
// device structures in memory follow. Grid row 1 is gate and row 2 is door, in the order of
// m_devices.
TEST_F(CatalogueDialogTest, TickingDevicesForASchedule) {
  StoreDevice("gate", 'B', "10.0.0.1", 80);
  StoreDevice("door", 'B', "10.0.0.2", 81);
  // The door already belongs to another schedule, so ticking must add to its list and not replace
  // it.
  ASSERT_TRUE(SetDeviceField("door", "planrec", "record0101000000:"));
  SYSTEMTIME start = {}, end = {};
  end.wHour = 1;
  ASSERT_EQ(ReplaceOwnerPeriods("record0315143012", ScheduleKind::kRecord, true, {RecordPeriod(start, end)}),
            ScheduleSave::kSaved);
  // The manager works on these structures through pointers, so they must outlive the dialog; the
  // end of the test compares them with what was stored.
  _stDEVINFO gate = {}, door = {};
  std::strcpy(gate.alias, "gate");
  std::strcpy(gate.password, "secret");
  std::strcpy(door.alias, "door");
  std::strcpy(door.recordSchedules, "record0101000000:");
  ScheduleManager dialog;
  dialog.m_kind = CScheduleDialog::kRecordSchedules;
  dialog.m_devices = {&gate, &door};
  RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    HWND list = Item(window, IDC_SCHEDULE_LIST);
    HWND grid = Item(window, IDC_SCHEDULE_DEVICES);
    ASSERT_EQ(Rows(list), 1);
    const auto clickCheck = [&](int row) {
      const CRect cell = dialog.CheckCell(row);
      PostClick(grid, cell.CenterPoint().x, cell.CenterPoint().y);
    };
    clickCheck(1);  // no schedule selected: nothing changes
    clickCheck(2);
    // Posted behind the clicks, so they are taken while nothing is selected.
    static LVITEMW selected = {};
    selected.stateMask = selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    PostMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1; }));
    Sleep(600);  // apart, so the next click is no double click
    clickCheck(2);
    // The new schedule goes behind the old one, each name closed by a colon. An earlier click
    // taken into account by mistake would have left the box in the other state and this wait would
    // fail.
    ASSERT_TRUE(WaitFor([&] { return CatalogueFixture::Device("door").find("planrec=record0101000000:record0315143012:,") != std::string::npos; }));
    clickCheck(1);
    ASSERT_TRUE(WaitFor([&] { return CatalogueFixture::Device("gate").find("planrec=record0315143012:,") != std::string::npos; }));
    Sleep(600);  // apart, so the next click is no double click
    // A second click on the same box takes the schedule away again, leaving the field present but
    // empty.
    clickCheck(1);
    ASSERT_TRUE(WaitFor([&] { return CatalogueFixture::Device("gate").find("planrec=,") != std::string::npos; }));
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  // The structures in memory must hold the same lists as the records: door has both schedules,
  // gate none.
  EXPECT_STREQ(door.recordSchedules, "record0101000000:record0315143012:");
  EXPECT_STREQ(gate.recordSchedules, "");
  // Only the prefix is compared, as the rest of the name is not fixed by this test.
  EXPECT_EQ(std::string(dialog.NewName()).substr(0, 6), "record");
}

}  // namespace
