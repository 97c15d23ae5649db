// The device table, the alarm log viewer and the device groups on real windows, run modally and
// driven from a second thread; the LAN search goes through the dispatcher and the B-series
// module to the fake camera's search responder on 127.0.0.1.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AlarmLogFixture.h"
#include "BoxLog.h"
#include "CatalogueFixture.h"
#include "CatalogueText.h"
#include "HSeriesBlocks.h"
#include "PaneFixtures.h"
#include "b_camera/SearchResponder.h"
#include "dialogs/CAlarmLogDialog.h"
#include "dialogs/devices/CDeviceTableDialog.h"
#include "dialogs/devices/CGroupDialog.h"
#include "dialogs/devices/SearchHandOver.h"
#include "language/SeriesNames.h"
#include "mfc/app/CWinApp.h"
#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/CRecordFileLock.h"
#include "panelkit/records/StDevInfo.h"
#include "panes/DeviceListReceiver.h"
#include "records/DeviceGroups.h"
#include "records/DeviceRecord.h"
#include "res/CatalogueResource.h"
#include "res/resource.h"
#include "settings/SystemSettings.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"
#include "wall/alarms/AlarmLogLine.h"

namespace {

using namespace testing_support;
using namespace catalogue;

// Built during static initialisation, so the application object exists before the first test opens
// a dialog.
class TableTestApp : public CWinApp {
 public:
  TableTestApp() : CWinApp("WardvueTableTest") {}
} g_app;

// Stands in for the device list that gets the newly stored devices. It keeps the pointers it is
// given and frees them itself, so a record must not be deleted elsewhere after AppendDevice.
class Receiver : public DeviceListReceiver {
 public:
  ~Receiver() {
    // Takes no lock, so the dialog must have ended before the receiver goes.
    for (_stDEVINFO* device : devices_) CDeviceRecords::DeleteRecord(device);
  }
  void AppendDevice(_stDEVINFO* device) override {
    std::lock_guard<std::mutex> lock(mutex_);
    devices_.push_back(device);
  }
  // A device saved from the table is observed through AppendDevice alone, so the other two
  // notifications are ignored.
  void UpdateDeviceRecord(const char*, int, const DeviceUpdate&) override {}
  void AddOrRenameRow(int, const char*, const char*) override {}
  // Copies the aliases under the lock in order of arrival, which lets a test check the order of
  // storing as well as the names.
  std::vector<std::string> Names() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    for (_stDEVINFO* device : devices_) names.push_back(device->alias);
    return names;
  }

 private:
  std::mutex mutex_;
  std::vector<_stDEVINFO*> devices_;
};

// The table with what a test needs to reach: its grid's cells and its search token.
class Table : public CDeviceTableDialog {
 public:
  // Centre of the row's tick cell, in the grid's client coordinates as PostClick needs them. Found
  // cameras start at row 1.
  CPoint CheckPoint(int row) const {
    CRect cell;
    m_grid.GetCellRect(row, 1, &cell);
    return cell.CenterPoint();
  }
  HWND Grid() const { return m_grid.GetSafeHwnd(); }
  // Counts two rows more than there are found cameras: row 0 above them and one row below. An
  // empty table gives 2, and 60 answers give 62.
  int Rows() const { return m_grid.GetRowCount(); }
  std::string Cell(int row, int col) const { return std::string(m_grid.GetItemText(row, col)); }
  // The handle a search answer carries to reach this dialog. Tests read it while the dialog is
  // open and pass it to OnSearchResult.
  void* Token() const { return m_token; }
};

// Common ground for the dialog tests: message boxes and program launches are written to log files
// in the fixture's folder, and boxes are answered from an environment variable, so that no test
// waits for a person.
class TableDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture_.Made());
    // No language table: message boxes show their keys, which the tests look for.
    for (CString& name : g_seriesNames) name.Empty();
    // SelectSeries looks these names up in the combo box by exact text, so a test must use the
    // same spelling.
    g_seriesNames[0] = "All";
    g_seriesNames[1] = "B series";
    g_seriesNames[2] = "H series";
    boxLog_ = fixture_.Records().Dir().File("boxes.log");
    launchLog_ = fixture_.Records().Dir().File("launch.log");
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_LOG", boxLog_.c_str());
    SetEnvironmentVariableA("WARDVUE_SEAM_LAUNCH_LOG", launchLog_.c_str());
  }
  void TearDown() override {
    // Environment variables belong to the whole process. Left set, they would send the next test's
    // boxes to this test's log or answer them from its list.
    for (const char* seam : {"WARDVUE_SEAM_MSGBOX_LOG", "WARDVUE_SEAM_MSGBOX_ANSWERS", "WARDVUE_SEAM_LAUNCH_LOG",
                             "WARDVUE_SEAM_SEARCH_DESTINATION"})
      SetEnvironmentVariableA(seam, nullptr);
    // A quit message left in this thread's queue would end the next test's modal loop as soon as
    // it started.
    DropQuitMessage();
  }
  // The answers are used up in the order the boxes appear: with "ok,no,yes" the second box is
  // answered No. Set them before the step that opens the first box.
  static void Answers(const char* answers) { SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", answers); }
  std::string Boxes() const { return ReadFileBytes(boxLog_); }
  // The caller starts seen at 0 and passes the same variable to each later wait of the test, as it
  // carries the place in the log from one call to the next.
  bool WaitForBox(const char* key, size_t& seen) const { return WaitForBoxInLog(boxLog_, key, seen); }
  static void SelectSeries(HWND dialog, const char* name) {
    HWND combo = Item(dialog, IDC_SERIES);
    // Widens byte by byte, which is right for plain ASCII names only.
    const std::wstring wide(name, name + std::strlen(name));
    // The search starts at the top and compares the whole text without regard to case. An unknown
    // name gives -1, which clears the selection. CB_SETCURSEL sends no CBN_SELCHANGE, so the
    // dialog is not told of the new choice by this call.
    SendMessageW(combo, CB_SETCURSEL, SendMessageW(combo, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(wide.c_str())), 0);
  }

  // Declared before the receiver and so destroyed after it: the receiver frees its device records
  // while the fixture still stands.
  CatalogueFixture fixture_;
  Receiver receiver_;
  std::string boxLog_, launchLog_;
};

// Adds the real search path to the table tests: the dispatcher, the B-series module and a
// responder that plays the cameras. The members are built before SetUp runs, so the module folder
// and the responder are there when the dispatcher starts.
class TableSearchTest : public TableDialogTest {
 protected:
  void SetUp() override {
    TableDialogTest::SetUp();
    ASSERT_TRUE(responder_.Ok());
    // Set before Init, so the modules find the responder's address in place of the network's from
    // the moment they are loaded.
    SetEnvironmentVariableA("WARDVUE_SEAM_SEARCH_DESTINATION", responder_.Destination().c_str());
    // As the client starts the dispatcher: it loads the modules that Yardmap.ini names.
    char address[] = "239.255.255.250";
    unsigned char rates[4] = {3, 6, 10, 0};
    CTRXM_SDKSet::Init(address, 8002, 10, rates);
  }
  BSeriesFolder folder_;
  fakes::SearchResponder responder_{"127.0.0.1", 0};
};

TEST_F(TableSearchTest, FoundCamerasAreNamedTickedAndStored) {
  const uint8_t first[4] = {10, 0, 0, 7}, second[4] = {10, 0, 0, 8};
  responder_.AddAnswer(fakes::SearchResponder::MakeAnswer("CAM-1", "o'hara", first, 8080, 3));
  responder_.AddAnswer(fakes::SearchResponder::MakeAnswer("CAM-2", "twin", first, 8080, 3));
  responder_.AddAnswer(fakes::SearchResponder::MakeAnswer("CAM-3", "yard/2", second, 80, 3));
  Table dialog;
  dialog.m_owner = &receiver_;
  const INT_PTR result = RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    SelectSeries(window, "B series");
    ClickButton(Item(window, IDC_TABLE_SEARCH));
    // Waits for the last row's text as well as the count: 2 found rows and 2 others make 4. The
    // slash of "yard/2" is taken out of the name in column 3, the one the device is stored under.
    ASSERT_TRUE(WaitFor([&] { return dialog.Rows() == 4 && dialog.Cell(2, 3) == "yard2"; }))
        << "two rows: the second answer for 10.0.0.7 is dropped";
    // Columns 2 and 3 hold the camera's name and the name to store, 4 the address, 5 the port and
    // 8 the series letter. Joined into one string, a failure shows them together.
    EXPECT_EQ(dialog.Cell(1, 2) + "|" + dialog.Cell(1, 3) + "|" + dialog.Cell(1, 4) + "|" + dialog.Cell(1, 5) + "|" +
                  dialog.Cell(1, 8),
              "o'hara|o'hara|10.0.0.7|8080|B");
    EXPECT_EQ(dialog.SearchLetter(), 'B');
    for (int row : {1, 2}) {
      const CPoint point = dialog.CheckPoint(row);
      PostClick(dialog.Grid(), point.x, point.y);
      Sleep(600);  // apart, so the next click is no double click
    }
    ClickButton(Item(window, IDC_SAVE));
  });
  EXPECT_EQ(result, IDOK);
  // The record's key is the name from column 3, and its apostrophe must survive in key and value.
  // The series is stored as a character code: 66 is 'B'.
  EXPECT_EQ(CatalogueFixture::Device("o'hara"),
            "dev_series=66,dev_alias=o'hara,ip_domain=10.0.0.7,\t\t\t\tport=8080,account=,passw=, sch_alarm=0, "
            "sch_record=0,\t\t\t\tdev_passw=,dev_id=,tel=,video_para=,group=,planrec=,alarmtime=,");
  EXPECT_NE(CatalogueFixture::Device("yard2").find("ip_domain=10.0.0.8,\t\t\t\tport=80,"), std::string::npos);
  EXPECT_EQ(receiver_.Names(), (std::vector<std::string>{"o'hara", "yard2"}));
}

// Search answers come in on module threads, while the grid belongs to the dialog's thread. The
// test calls OnSearchResult from several threads at once, then checks how the series differ, and
// last that a closed dialog takes no more answers.
TEST_F(TableDialogTest, AnswersOfEverySeriesArriveOnTheDialogsThread) {
  Table dialog;
  void* token = nullptr;
  RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    // Kept outside the lambda because it is used again after the dialog has closed.
    token = dialog.Token();
    ASSERT_NE(token, nullptr);
    // Three module threads at once, 20 answers each with addresses of their own.
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
      threads.emplace_back([t, token] {
        for (int i = 0; i < 20; ++i) {
          char name[16], address[16], port[] = "80";
          std::snprintf(name, sizeof name, "cam%d-%d", t, i);
          // Addresses must differ, because a repeated one would be dropped. Thread 2's last
          // answer, with i = 19, comes from 10.0.2.20.
          std::snprintf(address, sizeof address, "10.0.%d.%d", t, i + 1);
          DeviceSearchBlock block = {};
          block.items[DeviceSearchBlock::kName] = name;
          block.items[DeviceSearchBlock::kAddress] = address;
          block.items[DeviceSearchBlock::kPort] = port;
          // The block points at arrays that end with this turn of the loop, so OnSearchResult has
          // to take over the texts before it returns.
          CDeviceTableDialog::OnSearchResult('B', &block, token);
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    // Joining the threads proves only that the answers were handed over; the dialog adds the rows
    // in its own time. 3 times 20 answers and the 2 other rows make 62.
    ASSERT_TRUE(WaitFor([&] { return dialog.Rows() == 62; }));
    bool numbered = true;
    // Which thread's answer lands in which row is left open. Only the numbering in column 0 must
    // run from 1 to 60 without a gap.
    for (int row = 1; row <= 60; ++row) numbered = numbered && dialog.Cell(row, 0) == std::to_string(row);
    EXPECT_TRUE(numbered);

    // One record serves three answers, so N and both H rows share the address 10.1.0.1. All three
    // are listed: the dropping of repeated addresses seen with B does not apply here.
    ScoutDeviceRecord record = {};
    std::strcpy(record.deviceId, "nvr");
    std::strcpy(record.port, "6000");
    std::strcpy(record.net.address, "10.1.0.1");
    HSeriesSearchBlock h = {SCOUT_ANSWER_SEARCH, static_cast<int>(sizeof record), &record, nullptr};
    CDeviceTableDialog::OnSearchResult('N', &h, token);
    std::strcpy(record.deviceId, "hcam");
    CDeviceTableDialog::OnSearchResult('H', &h, token);
    CDeviceTableDialog::OnSearchResult('H', &h, token);
    char qname[] = "q", qaddress[] = "10.2.0.1", qport[] = "81";
    // The same block goes in under 'Z' and then under 'Q', so the letter alone decides that the
    // first is dropped.
    DeviceSearchBlock q = {};
    q.items[DeviceSearchBlock::kName] = qname;
    q.items[DeviceSearchBlock::kAddress] = qaddress;
    q.items[DeviceSearchBlock::kPort] = qport;
    CDeviceTableDialog::OnSearchResult('Z', &q, token);
    CDeviceTableDialog::OnSearchResult('Q', &q, token);
    ASSERT_TRUE(WaitFor([&] { return dialog.Rows() == 66; })) << "N, H twice and Q; Z is dropped";
    // The N row's shown name carries its row number, 61, as the first row after the 60. The second
    // "hcam" gets the suffix -2, and an H row shows "H/M" as its series.
    EXPECT_EQ(dialog.Cell(61, 2) + "|" + dialog.Cell(61, 8), "nvr(NVR61)|N");
    EXPECT_EQ(dialog.Cell(62, 3) + "|" + dialog.Cell(63, 3) + "|" + dialog.Cell(63, 8), "hcam|hcam-2|H/M");
    EXPECT_EQ(dialog.Cell(64, 4) + ":" + dialog.Cell(64, 5) + "|" + dialog.Cell(64, 8), "10.2.0.1:81|Q");
    ClickButton(Item(window, IDC_CLOSE));
  });
  // A failed ASSERT inside the lambda leaves only the lambda, so the token is checked again before
  // it is used here.
  ASSERT_NE(token, nullptr);
  SearchResult late;
  late.letter = 'B';
  late.address = "10.9.9.9";
  EXPECT_FALSE(SearchHandOver::Post(token, late)) << "the closed dialog's token is gone";
}

// A flood of answers of one name: device.db is read once for the search (not once per name
// tried, so the table keeps up while another program holds the file), every row gets a name
// of its own, and the table stops at its bound with one box.
TEST_F(TableDialogTest, AFloodOfSameNamedAnswersIsNamedOnceEachAndCapped) {
  // Puts the plain name in use beforehand, so the first found "cam" must already become "cam-2".
  StoreNewDevice(TableDeviceValue({"cam", 'B', "10.0.0.9", 80}), "cam");
  Table dialog;
  Answers("ok");
  size_t seen = 0;
  RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    const auto answer = [&](int i) {
      char name[] = "cam", address[16], port[] = "80";
      std::snprintf(address, sizeof address, "10.1.%d.%d", i / 200, i % 200 + 1);
      DeviceSearchBlock block = {};
      block.items[DeviceSearchBlock::kName] = name;
      block.items[DeviceSearchBlock::kAddress] = address;
      block.items[DeviceSearchBlock::kPort] = port;
      CDeviceTableDialog::OnSearchResult('B', &block, dialog.Token());
    };
    // The first answer goes in alone, and its row is awaited, so that the stored names have been
    // read before the file is locked below. Sent after the lock, it would have to wait for the
    // file.
    answer(0);
    ASSERT_TRUE(WaitFor([&] { return dialog.Rows() == 3; }));
    EXPECT_EQ(dialog.Cell(1, 3), "cam-2") << "device.db holds cam";

    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Plays the other program that holds device.db. The lock lives in this thread's scope and is
    // released when the event is set. The limit of 120 s is longer than the 60 s wait for the
    // rows, so the file stays held throughout that wait.
    std::thread holder([&] {
      CRecordFileLock lock(CPublicSet::m_pdbMutex, DeviceDbPath());
      WaitForSingleObject(release, 120000);
    });
    // With answer 0 already sent, this makes 40 answers more than the table takes.
    const int total = CDeviceTableDialog::kMaxFoundRows + 40;
    for (int i = 1; i < total; ++i) answer(i);
    // The result is kept and asserted only after the join. An ASSERT that left the lambda here
    // would destroy a thread still joinable, which ends the whole process.
    const bool listed = WaitFor([&] { return dialog.Rows() == CDeviceTableDialog::kMaxFoundRows + 2; }, 60000);
    SetEvent(release);
    holder.join();
    CloseHandle(release);
    ASSERT_TRUE(listed) << dialog.Rows() << " rows while device.db was held";
    EXPECT_TRUE(WaitForBox(kSearchRowsCapped, seen));
    std::set<std::string> names;
    // A set drops duplicates, so its size equals the bound only if no two rows share a name.
    for (int row = 1; row <= CDeviceTableDialog::kMaxFoundRows; ++row) names.insert(dialog.Cell(row, 3));
    EXPECT_EQ(names.size(), static_cast<size_t>(CDeviceTableDialog::kMaxFoundRows));
    EXPECT_EQ(names.count("cam"), 0u);
    // The answers come from one thread and are named in order. Row 1 has "cam-2", so row n has
    // "cam-" and n + 1.
    EXPECT_EQ(dialog.Cell(CDeviceTableDialog::kMaxFoundRows, 3), "cam-" + std::to_string(CDeviceTableDialog::kMaxFoundRows + 1));
    ClickButton(Item(window, IDC_CLOSE));
  });
  // Searches again from one place past the first find, so a hit would be a second box.
  EXPECT_EQ(Boxes().find("#0429", Boxes().find("#0429") + 1), std::string::npos) << "one box for the search";
}

// Saves twice: first with nothing ticked, which brings a box and leaves the table open, then with
// two found cameras, one of whose names is already taken.
TEST_F(TableDialogTest, ATableWithoutTicksOrWithAStoredNameStaysOpen) {
  StoreNewDevice(TableDeviceValue({"door", 'B', "10.0.0.9", 80}), "door");
  Table dialog;
  Answers("ok,ok,ok");
  size_t seen = 0;
  const INT_PTR result = RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    ClickButton(Item(window, IDC_SAVE));
    EXPECT_TRUE(WaitForBox("#0163", seen)) << "nothing found, nothing ticked";
    char names[2][8] = {"Door", "porch"}, addresses[2][12] = {"10.0.0.1", "10.0.0.2"}, port[] = "80";
    for (int i = 0; i < 2; ++i) {
      DeviceSearchBlock block = {};
      block.items[DeviceSearchBlock::kName] = names[i];
      block.items[DeviceSearchBlock::kAddress] = addresses[i];
      block.items[DeviceSearchBlock::kPort] = port;
      CDeviceTableDialog::OnSearchResult('B', &block, dialog.Token());
    }
    ASSERT_TRUE(WaitFor([&] { return dialog.Rows() == 4; }));
    EXPECT_EQ(dialog.Cell(1, 3), "Door-2") << "a name device.db holds in another case";
    ClickButton(Item(window, IDC_TABLE_INVERT));
    // FoundRows counts from 0, without the grid's heading, so index 1 is grid row 2.
    ASSERT_TRUE(WaitFor([&] { return dialog.FoundRows().size() == 2 && dialog.FoundRows()[1].ticked; }));
    ClickButton(Item(window, IDC_SAVE));
    // A count of 2 means no found row is left.
    ASSERT_TRUE(WaitFor([&] { return dialog.Rows() == 2; }));
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(result, IDOK) << "every found row was stored";
  EXPECT_NE(CatalogueFixture::Device("Door-2").find("ip_domain=10.0.0.1,"), std::string::npos);
  // The clash with "door" was settled when the row was added, so saving has no reason to show this
  // box.
  EXPECT_EQ(Boxes().find("#0164"), std::string::npos);
}

// --- Alarm log viewer -------------------------------------------------------------------------

SYSTEMTIME Today(int hour, int minute, int second) {
  SYSTEMTIME time;
  // Supplies today's date; the time of day is then overwritten. The alarms must lie on the current
  // day, because the viewer is opened on today's alarms.
  GetLocalTime(&time);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  time.wMilliseconds = 0;
  return time;
}

class Viewer : public CAlarmLogDialog {
 public:
  HWND List() const { return m_list.GetSafeHwnd(); }
  int Rows() const { return m_list.GetItemCount(); }
  std::string Cell(int row, int col) const { return std::string(m_list.GetItemText(row, col)); }
};

class AlarmLogDialogTest : public TableDialogTest {
 protected:
  // Uses the program's own line builder, so the test does not repeat the log format. A non-empty
  // cap or rec marks the alarm as having a snapshot or a recording.
  static CString Line(const char* device, int hour, int minute, const char* cap = "", const char* rec = "") {
    return BuildAlarmLogLine(device, Today(hour, minute, 0), 1, 0, "", cap, rec);
  }
  // The message is sent, not posted, so the pointer to the caller's time stays valid until the
  // picker has read it.
  static void SetPicker(HWND picker, const SYSTEMTIME& time) {
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
  }
  // Hands the dialog the notification a list view sends for a double click, which spares finding
  // the cell on screen. SendMessage returns only after the handler has run, so the launch log can
  // be read straight afterwards.
  static void DoubleClick(HWND dialog, HWND list, int row, int col) {
    NMITEMACTIVATE activate = {};
    activate.hdr.hwndFrom = list;
    activate.hdr.idFrom = IDC_LOG_LIST;
    activate.hdr.code = NM_DBLCLK;
    activate.iItem = row;
    activate.iSubItem = col;
    SendMessageW(dialog, WM_NOTIFY, IDC_LOG_LIST, reinterpret_cast<LPARAM>(&activate));
  }
};

// Walks one device's alarms through listing, opening folders, a refused delete and a confirmed
// one. The "door" line lies inside the deleted hour, to show that only the viewer's own device is
// touched.
TEST_F(AlarmLogDialogTest, TodaysAlarmsAreListedDeletedAndTheirFoldersOpened) {
  ASSERT_TRUE(WriteAlarmLog({Line("gate", 9, 0), Line("gate", 10, 15, "a.jpg"), Line("door", 10, 20), Line("gate", 10, 40, "", "r.avi"),
                            Line("gate", 12, 0)}));
  const std::string root = fixture_.Records().Dir().Path() + "store";
  std::strcpy(g_settings.file_path, root.c_str());
  ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr));
  // Only the snapshot folder is made. The recording folder is left out so that opening it leads to
  // the box about a missing folder.
  ASSERT_TRUE(CreateDirectoryA((root + "\\Snap").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((root + "\\Snap\\gate").c_str(), nullptr));
  Viewer dialog;
  dialog.m_device = "gate";
  // Fixes the clock at 10:05 today. The list then starts at 09:05, which leaves out the 09:00
  // alarm and keeps those at 10:15, 10:40 and 12:00.
  dialog.m_now = [] { return CTime(Today(10, 5, 0).wYear, Today(0, 0, 0).wMonth, Today(0, 0, 0).wDay, 10, 5, 0); };
  // In order: the missing folder's box, the first delete refused, the second one confirmed.
  Answers("ok,no,yes");
  size_t seen = 0;
  RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    ASSERT_TRUE(WaitFor([&] { return dialog.Rows() == 3 && !dialog.IsBusy(); })) << "09:05 to 23:59:59";
    // The newest alarm is on top while the numbers count from the oldest, so row 0 has number 3.
    // substr(11) skips the date and the space after it.
    EXPECT_EQ(dialog.Cell(0, 1) + " " + dialog.Cell(0, 2).substr(11), "3 12:00:00");
    EXPECT_EQ(dialog.Cell(2, 1) + " " + dialog.Cell(2, 2).substr(11), "1 10:15:00");
    // Column 4 marks a snapshot and column 5 a recording: row 2 is the 10:15 alarm with a.jpg, row
    // 1 the 10:40 alarm with r.avi.
    EXPECT_EQ(dialog.Cell(2, 4) + "|" + dialog.Cell(2, 5) + "|" + dialog.Cell(1, 4) + "|" + dialog.Cell(1, 5), "Y|||Y");
    EXPECT_NE(GetText(Item(window, IDC_LOG_SUMMARY)).find("gate"), std::string::npos);

    DoubleClick(window, dialog.List(), 2, 4);
    EXPECT_NE(ReadFileBytes(launchLog_).find("shell\texplore\t" + root + "\\Snap\\gate\t"), std::string::npos);
    DoubleClick(window, dialog.List(), 1, 4);  // no snapshot: nothing
    DoubleClick(window, dialog.List(), 1, 5);
    EXPECT_TRUE(WaitForBox("#0205", seen));

    SetPicker(Item(window, IDC_LOG_START), Today(10, 0, 0));
    SetPicker(Item(window, IDC_LOG_END), Today(11, 0, 0));
    ClickButton(Item(window, IDC_LOG_DELETE));  // No
    // Queries 10:00 to 11:00 afresh. The two alarms of that hour are still there, so the answer No
    // deleted nothing.
    ClickButton(Item(window, IDC_LOG_QUERY));
    ASSERT_TRUE(WaitFor([&] { return dialog.Rows() == 2 && !dialog.IsBusy(); }));
    EXPECT_TRUE(IsWindowEnabled(Item(window, IDC_LOG_QUERY)));
    ClickButton(Item(window, IDC_LOG_DELETE));  // Yes
    ASSERT_TRUE(WaitFor([&] { return dialog.Rows() == 0 && !dialog.IsBusy(); }));
    ClickButton(Item(window, IDC_SAVE));
  });
  EXPECT_EQ(Boxes().find(root + "\\Snap\\gate"), std::string::npos);
  EXPECT_NE(Boxes().find(root + "\\Record\\gate"), std::string::npos) << "the missing folder is named";
  // The remaining lines move up without a gap: the 12:00 alarm, the fourth "gate" line written, is
  // now number 2 and number 3 is empty.
  EXPECT_EQ(AlarmLogValue("gate", 1), std::string(Line("gate", 9, 0)));
  EXPECT_EQ(AlarmLogValue("gate", 2), std::string(Line("gate", 12, 0)));
  EXPECT_EQ(AlarmLogValue("gate", 3), "");
  EXPECT_EQ(AlarmLogValue("door", 1), std::string(Line("door", 10, 20)));
  // The settings are global, so the folder is cleared for the tests that follow.
  g_settings.file_path[0] = 0;
}

TEST(AlarmFolderTest, FoldersLieUnderTheRootWithOneSeparator) {
  std::strcpy(g_settings.file_path, "D:\\store\\");
  EXPECT_EQ(std::string(CAlarmLogDialog::AlarmFolder("gate", false)), "D:\\store\\Snap\\gate");
  std::strcpy(g_settings.file_path, "D:\\store");
  EXPECT_EQ(std::string(CAlarmLogDialog::AlarmFolder("gate", true)), "D:\\store\\Record\\gate");
  // A device name becomes part of a path, so one that climbs out of its folder gives an empty
  // result: "Record\\.." would be the storage root itself.
  EXPECT_EQ(std::string(CAlarmLogDialog::AlarmFolder("..", true)), "");
  EXPECT_EQ(std::string(CAlarmLogDialog::AlarmFolder("a\\..\\..", true)), "");
  g_settings.file_path[0] = 0;
}

// --- Device groups ------------------------------------------------------------------------------

class GroupDialogTest : public TableDialogTest {
 protected:
  // Makes the same device twice, as the record in memory that the dialog works on and as the entry
  // in device.db. The groups are set in a second step, because TableDeviceValue writes an empty
  // group field.
  static _stDEVINFO Device(const char* name, const char* groups) {
    _stDEVINFO device = {};
    std::strcpy(device.alias, name);
    std::strcpy(device.groups, groups);
    std::strcpy(device.password, "secret");
    StoreNewDevice(TableDeviceValue({name, 'B', "10.0.0.1", 80}), name);
    SetDeviceField(name, "group", groups);
    return device;
  }
};

// A device's groups are one string in which a colon ends each name. "BA:" and "A:Hall:" are chosen
// because a plain search for "A:" would also hit "BA:".
TEST_F(GroupDialogTest, TickingUntickingAndDeletingAGroup) {
  _stDEVINFO gate = Device("gate", "BA:"), door = Device("door", "A:Hall:");
  ASSERT_TRUE(CPublicSet::SaveToDb("1", "CtrlBit=10,groupSpanTime=,", DeviceParamPath()));
  g_settings.groupSpanTime = 3;
  class Groups : public CGroupDialog {
   public:
    HWND Grid() const { return m_grid.GetSafeHwnd(); }
    HWND Tree() const { return m_tree.GetSafeHwnd(); }
    bool Checked(int row) const { return m_grid.GetItemCheck(row, 1) != FALSE; }
    std::string Cell(int row, int col) const { return std::string(m_grid.GetItemText(row, col)); }
  } dialog;
  // The dialog works on these local records directly, so they must outlive it; their groups are
  // checked after it closes. Grid rows follow this order: gate is row 1, door row 2.
  dialog.m_devices = {&gate, &door};
  Answers("ok,ok");
  size_t seen = 0;
  RunModal([&] { return dialog.DoModal(); }, [&](HWND window) {
    EXPECT_EQ(dialog.Cell(1, 7), "******");
    const auto click = [&](int row) {
      const CRect cell = dialog.CheckCell(row);
      PostClick(dialog.Grid(), cell.CenterPoint().x, cell.CenterPoint().y);
      Sleep(600);  // apart, so the next click is no double click
    };
    click(1);  // no group typed: nothing changes
    ASSERT_TRUE(WaitFor([&] { return !dialog.Checked(1); }));

    // Selecting door's node under "A" shows the group and its members.
    HWND tree = dialog.Tree();
    HTREEITEM groupA = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    // The second top node is "A", which the group name field confirms below.
    groupA = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(groupA)));
    HTREEITEM member = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(groupA)));
    // Unlike a combo box, a tree view also notifies its parent of a selection made by message, so
    // the dialog reacts as it would to a click.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(member));
    ASSERT_TRUE(WaitFor([&] { return GetText(Item(window, IDC_GROUP_NAME)) == "A"; }));
    ASSERT_TRUE(WaitFor([&] { return dialog.Checked(2); }));
    EXPECT_FALSE(dialog.Checked(1)) << "gate is in BA, not in A";

    // The first click appends "A:" to gate's groups, the second removes just that name and leaves
    // "BA:", and the third puts it back so that the delete below finds two members.
    click(1);
    ASSERT_TRUE(WaitFor([&] { return CatalogueFixture::Device("gate").find("group=BA:A:,") != std::string::npos; }));
    click(1);
    ASSERT_TRUE(WaitFor([&] { return CatalogueFixture::Device("gate").find("group=BA:,") != std::string::npos; }));
    click(1);
    ASSERT_TRUE(WaitFor([&] { return CatalogueFixture::Device("gate").find("group=BA:A:,") != std::string::npos; }));

    // Deleting takes "A" out of both devices and keeps their other groups, so door's "A:Hall:"
    // becomes "Hall:".
    ClickButton(Item(window, IDC_GROUP_DELETE));
    ASSERT_TRUE(WaitFor([&] { return CatalogueFixture::Device("door").find("group=Hall:,") != std::string::npos; }));
    EXPECT_FALSE(dialog.Checked(1) || dialog.Checked(2));
    EXPECT_EQ(GetText(Item(window, IDC_GROUP_NAME)), "");

    // Zero minutes is refused with a box, while 12 is taken without one. That leaves the second
    // prepared answer for the bad group name.
    SetText(Item(window, IDC_GROUP_MINUTES), "0");
    ClickButton(Item(window, IDC_GROUP_SAVE_MINUTES));
    EXPECT_TRUE(WaitForBox(kBadGroupMinutes, seen));
    SetText(Item(window, IDC_GROUP_MINUTES), "12");
    ClickButton(Item(window, IDC_GROUP_SAVE_MINUTES));
    // A colon ends a name in the stored string, so "a:b" would be read back as two groups.
    SetText(Item(window, IDC_GROUP_NAME), "a:b");
    ClickButton(Item(window, IDC_GROUP_ADD));
    EXPECT_TRUE(WaitForBox(kBadGroupName, seen));
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  EXPECT_NE(CatalogueFixture::Device("gate").find("group=BA:,"), std::string::npos);
  // The records in memory must match device.db, and the minutes must be both in the running
  // settings and in the store.
  EXPECT_STREQ(gate.groups, "BA:");
  EXPECT_STREQ(door.groups, "Hall:");
  EXPECT_EQ(g_settings.groupSpanTime, 12);
  EXPECT_EQ(std::string(StoredGroupMinutes()), "12");
}

}  // namespace
