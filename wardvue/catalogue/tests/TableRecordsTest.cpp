// The device table's rows, search answers, the alarm log's queries and deletion, and device
// groups without windows, against the record files of a temporary data folder.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "AlarmLogFixture.h"
#include "CatalogueFixture.h"
#include "CatalogueText.h"
#include "DeviceCallbackBlocks.h"
#include "HSeriesBlocks.h"
#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/StDevInfo.h"
#include "panes/DeviceListReceiver.h"
#include "records/AlarmLogQueries.h"
#include "records/CatalogueChecks.h"
#include "records/DeviceGroups.h"
#include "records/DeviceRecord.h"
#include "records/FoundDevices.h"
#include "records/SearchResults.h"
#include "res/resource.h"
#include "settings/SystemSettings.h"
#include "wall/alarms/AlarmLogLine.h"

namespace {

using namespace catalogue;

// Owns the records that SaveRows hands over through AppendDevice, so the destructor deletes them
// with CDeviceRecords::DeleteRecord. A test may read devices only while its Receiver is alive. The
// other two callbacks do nothing.
class Receiver : public DeviceListReceiver {
 public:
  ~Receiver() {
    for (_stDEVINFO* device : devices) CDeviceRecords::DeleteRecord(device);
  }
  void AppendDevice(_stDEVINFO* device) override { devices.push_back(device); }
  void UpdateDeviceRecord(const char*, int, const DeviceUpdate&) override {}
  void AddOrRenameRow(int, const char*, const char*) override {}
  std::vector<_stDEVINFO*> devices;
};

class TableRecordsTest : public ::testing::Test {
 protected:
  // The language has to be loaded before a test calls Text, as the row list test does with
  // "#0156". A failed ASSERT here keeps the test body from running on a half-made folder.
  void SetUp() override {
    ASSERT_TRUE(fixture_.Made());
    g_language.SetPrefix('#');
    ASSERT_TRUE(g_language.Load(fixture_.Records().Folder().c_str(), "missing.ini", IDR_BUILTIN_LANGUAGE, 2));
  }
  // Writes a B device straight to the store without CheckRows, which gives tests names and
  // addresses that are already present. The ASSERT leaves only this helper on failure; the calling
  // test goes on.
  static void Store(const char* name, const char* address) {
    DeviceGeneral device;
    device.name = name;
    device.series = 'B';
    device.address = address;
    device.port = 80;
    ASSERT_TRUE(StoreNewDevice(TableDeviceValue(device), name));
  }
  CatalogueFixture fixture_;
};

// The defaults describe a row that passes the checks: ticked, series B, port 80, no credentials. A
// case then spells out just the value that it wants to break.
FoundRow Row(const char* name, const char* address, const char* series = "B", const char* port = "80",
             const char* account = "", const char* password = "") {
  FoundRow row;
  row.ticked = true;
  row.id = name;
  row.name = name;
  row.address = address;
  row.port = port;
  row.series = series;
  row.account = account;
  row.password = password;
  return row;
}

// Puts a space after each key, the last one included, which is why the expected texts read "#0158
// " and not "#0158".
std::string Keys(const RowCheck& check) {
  std::string keys;
  for (const RowMessage& message : check.messages) keys += std::string(message.key) + " ";
  return keys;
}

// Each case breaks one rule and names the single message expected for it. Keys and passed are
// compared separately because a message need not fail the check: a name or address that is already
// stored gives "#0164" or "#0165" while passed stays true.
TEST_F(TableRecordsTest, CheckingTickedRows) {
  Store("door", "10.0.0.9");
  // One byte over the limit for a name: 12 bytes still fit, as the cleaning test below shows with
  // "abcdefghij-2".
  const std::string thirteen(13, 'a');
  const std::string thirty(30, 'p');
  struct Case {
    const char* what;
    std::vector<FoundRow> rows;
    bool useFirstRow;
    std::string keys;
    bool passed;
  } cases[] = {
      {"an H row needs account and password", {Row("gate", "10.0.0.1", "H/M", "80", "admin")}, false, "#0158 ", false},
      {"an H row with both passes", {Row("gate", "10.0.0.1", "H/M", "80", "admin", "pw")}, false, "", true},
      {"a B row needs the name only", {Row("", "10.0.0.1")}, false, "#0159 ", false},
      {"a series the modules do not know", {Row("gate", "10.0.0.1", "Z")}, false, "#0159 ", false},
      {"port 0", {Row("gate", "10.0.0.1", "B", "0")}, false, "#0159 ", false},
      {"a name of 13 bytes", {Row(thirteen.c_str(), "10.0.0.1")}, false, "#0160 ", false},
      {"a password of 30 bytes", {Row("gate", "10.0.0.1", "B", "80", "admin", thirty.c_str())}, false, "#0160 ", false},
      {"a name with a separator", {Row("cam/1", "10.0.0.1")}, false, std::string(kBadDeviceName) + " ", false},
      {"an account a record cannot keep", {Row("gate", "10.0.0.1", "B", "80", "a,b")}, false,
       std::string(kTextNotStorable) + " ", false},
      {"names that differ in case", {Row("gate", "10.0.0.1"), Row("GATE", "10.0.0.2")}, false, "#0161 ", false},
      {"the same address twice", {Row("gate", "10.0.0.1"), Row("yard", "10.0.0.1")}, false, "#0162 ", false},
      {"a name device.db holds in another case", {Row("DOOR", "10.0.0.1"), Row("yard", "10.0.0.2")}, false, "#0164 ", true},
      {"an address device.db holds", {Row("gate", "10.0.0.9")}, false, "#0165 ", true},
      {"the first row's credentials for an H row", {Row("gate", "10.0.0.1", "B", "80", "admin", "pw"),
                                                    Row("yard", "10.0.0.2", "H/M")}, true, "", true},
  };
  // The text in what is printed on failure, since the line number is the same for all cases.
  for (const Case& c : cases) {
    const RowCheck check = CheckRows(c.rows, c.useFirstRow);
    EXPECT_EQ(Keys(check), c.keys) << c.what;
    EXPECT_EQ(check.passed, c.passed) << c.what;
  }
  // A list without a ticked row gets the same message as an empty list, even though the row itself
  // would pass.
  std::vector<FoundRow> unticked = {Row("gate", "10.0.0.1")};
  unticked[0].ticked = false;
  EXPECT_EQ(Keys(CheckRows(unticked, false)), "#0163 ");
  EXPECT_EQ(Keys(CheckRows({}, false)), "#0163 ");
}

// Nine nameless rows fail the same rule and share one message. It lists three rows to a line,
// stops after No.8 and puts the text of "#0156" in place of the ninth.
TEST_F(TableRecordsTest, TheRowListShowsEightRowsThenSaysThereAreMore) {
  std::vector<FoundRow> rows(9, Row("", "10.0.0.1"));
  const RowCheck check = CheckRows(rows, false);
  // Exactly one message is expected although the nine rows also share an address, so the missing
  // names are reported without a second message about duplicates.
  ASSERT_EQ(check.messages.size(), 1u);
  EXPECT_EQ(std::string(check.messages[0].rows),
            "\r\nNo.1(); No.2(); No.3(); \r\nNo.4(); No.5(); No.6(); \r\nNo.7(); No.8(); \r\n" +
                std::string(Text("#0156")));
}

// The four rows cover the outcomes of one save: o'hara is new, Door matches the stored door apart
// from case, yard is unticked, and hall is an H row without credentials of its own. Passing true
// lets hall take admin and pw from the first row.
TEST_F(TableRecordsTest, SavingStoresTheTickedRowsAndLeavesThePresentOnes) {
  Store("door", "10.0.0.9");
  std::vector<FoundRow> rows = {Row("o'hara", "10.0.0.7", "B", "8080", "admin", "pw"), Row("Door", "10.0.0.3"),
                                Row("yard", "10.0.0.4"), Row("hall", "10.0.0.5", "H/M", "85", "", "")};
  rows[2].ticked = false;
  const RowCheck check = CheckRows(rows, true);
  ASSERT_TRUE(check.passed) << Keys(check);
  Receiver receiver;
  // The result has one entry for each row in row order, skipped rows included, so the caller can
  // match entries to rows by index.
  const std::vector<RowSave> saved = SaveRows(rows, true, check, &receiver);
  EXPECT_EQ(saved, (std::vector<RowSave>{RowSave::kSaved, RowSave::kPresent, RowSave::kLeft, RowSave::kSaved}));
  // The whole record is compared, with its tabs and spaces, so a change in the stored layout shows
  // up here. The series is kept as a character code: 66 is 'B', and hall below has 72 for 'H'.
  EXPECT_EQ(CatalogueFixture::Device("o'hara"),
            "dev_series=66,dev_alias=o'hara,ip_domain=10.0.0.7,\t\t\t\tport=8080,account=admin,passw=pw, "
            "sch_alarm=0, sch_record=0,\t\t\t\tdev_passw=,dev_id=,tel=,video_para=,group=,planrec=,alarmtime=,");
  EXPECT_NE(CatalogueFixture::Device("hall").find("dev_series=72,"), std::string::npos);
  EXPECT_NE(CatalogueFixture::Device("hall").find("account=admin,passw=pw,"), std::string::npos);
  // Nothing may be stored under the row's own spelling, because the present device keeps its
  // record as door.
  EXPECT_EQ(CatalogueFixture::Device("Door"), "");
  // Only the two rows reported as kSaved reach the receiver, in row order.
  ASSERT_EQ(receiver.devices.size(), 2u);
  EXPECT_STREQ(receiver.devices[0]->alias, "o'hara");
  EXPECT_EQ(receiver.devices[0]->port, 8080);
  EXPECT_EQ(receiver.devices[1]->seriesLetter, 'H');

  // A name stored meanwhile: the store refuses, the row is reported as not stored.
  const std::vector<FoundRow> again = {Row("late", "10.0.0.6")};
  const RowCheck passed = CheckRows(again, false);
  // This comes after CheckRows, so the check result is out of date when SaveRows runs. The address
  // differs from the row's, which leaves the name as the only clash.
  Store("late", "10.0.0.60");
  EXPECT_EQ(SaveRows(again, false, passed, &receiver), std::vector<RowSave>{RowSave::kNotStored});
}

TEST(SearchResultTest, NamesFromAnswersAreCleanedAndMadeUnique) {
  // The suffix counts up from 2 past names in use: gate meets GATE, then gate-2, and ends as
  // gate-3. The name con is not in this list but is a reserved device name on Windows, so it gets
  // a suffix too, and con-2 being taken makes it con-3.
  const std::vector<std::string> taken = {"GATE", "gate-2", "porch", "con-2"};
  const auto isTaken = [&](const CString& name) {
    for (const std::string& t : taken)
      if (SameNameIgnoringCase(t.c_str(), name)) return true;
    return false;
  };
  const struct {
    const char* answer;
    const char* name;
  } cases[] = {
      {"o'hara", "o'hara"},
      {"gate", "gate-3"},
      {"a/b:c*d?e\"f<g>h|i", "abcdefghi"},
      {"  .front door.  ", "front door"},
      {"a very long camera name", "a very long"},
      {"PORCH", "PORCH-2"},
      {"con", "con-3"},
      {"..//..", ""},
      {"tab\there", "tabhere"},
  };
  // The long name is cut to 12 bytes, "a very long " with its space, and then trimmed to 11. An
  // answer made of nothing but dots and slashes comes out empty.
  for (const auto& c : cases) EXPECT_EQ(std::string(CleanFoundName(c.answer, isTaken)), c.name) << c.answer;
  // The suffix takes 2 of the 12 bytes, so the stem is cut to 10 before "-2" is added.
  EXPECT_EQ(std::string(CleanFoundName("abcdefghijkl", [](const CString& n) { return n == "abcdefghijkl"; })),
            "abcdefghij-2") << "the suffix fits within 12 bytes";
}

TEST(SearchResultTest, AnswersBecomeRowsOrAreDropped) {
  std::set<std::string> known;
  const auto none = [](const CString&) { return false; };
  FoundRow row;
  ASSERT_TRUE(MakeFoundRow({'B', "o'hara", "010.000.000.007", "8080"}, 1, known, none, row));
  EXPECT_EQ(std::string(row.address), "10.0.0.7");
  EXPECT_EQ(std::string(row.port) + row.series + row.name, "8080Bo'hara");
  EXPECT_FALSE(MakeFoundRow({'C', "other", "10.0.0.7", "80"}, 2, known, none, row)) << "a listed address";
  EXPECT_TRUE(MakeFoundRow({'Q', "q", "10.0.0.7", "80"}, 2, known, none, row)) << "Q keeps no address set";
  EXPECT_TRUE(MakeFoundRow({'H', "hcam", "10.0.0.7", "99999"}, 3, known, none, row));
  EXPECT_EQ(std::string(row.series), "H/M");
  EXPECT_EQ(std::string(row.port), "") << "a port outside 1-65535 reads as empty";
  // An N answer may carry a host name instead of an IP address. Its ID and name get a suffix with
  // the number passed as second argument, here 4.
  ASSERT_TRUE(MakeFoundRow({'N', "nvr", "nvr.example.lan", "6000"}, 4, known, none, row));
  EXPECT_EQ(std::string(row.id), "nvr(NVR4)");
  EXPECT_EQ(std::string(row.name), "nvr(NVR4)");
  EXPECT_FALSE(MakeFoundRow({'B', "x", "10.0.0.7;rm", "80"}, 5, known, none, row)) << "no address";
  EXPECT_FALSE(MakeFoundRow({'H', "x", "", "80"}, 5, known, none, row));
}

// Series Q passes a block of pointers to texts, series N and H a record with fixed fields. The
// character 1 inside the name is dropped, so "cam", 1, "one" reads as camone.
TEST(SearchResultTest, BlocksOfEachSeriesAreReadWithinTheirFields) {
  char name[] = "cam\x01one", id[] = "ID", address[] = "10.0.0.7", port[] = "80";
  DeviceSearchBlock block = {};
  block.items[DeviceSearchBlock::kName] = name;
  block.items[DeviceSearchBlock::kDeviceId] = id;
  block.items[DeviceSearchBlock::kAddress] = address;
  block.items[DeviceSearchBlock::kPort] = port;
  SearchResult result;
  ASSERT_TRUE(CopySearchResult('Q', &block, result));
  EXPECT_EQ(std::string(result.name) + "|" + std::string(result.address) + "|" + std::string(result.port),
            "camone|10.0.0.7|80");

  ScoutDeviceRecord record;
  std::memset(&record, 'x', sizeof record);  // no field ends with a zero byte
  // The 9 bytes are the 8 characters and the closing zero, and the port's 5 bytes likewise. These
  // two fields therefore end properly, while the device ID has to be cut at kMaxAnswerText.
  std::memcpy(record.net.address, "10.0.0.8", 9);
  std::memcpy(record.port, "8000", 5);
  HSeriesSearchBlock hblock = {SCOUT_ANSWER_SEARCH, static_cast<int>(sizeof record), &record, nullptr};
  ASSERT_TRUE(CopySearchResult('N', &hblock, result));
  EXPECT_EQ(std::string(result.name), std::string(kMaxAnswerText, 'x')) << "the device ID, bounded";
  EXPECT_EQ(std::string(result.address) + ":" + std::string(result.port), "10.0.0.8:8000");
  // A block without a record must be refused, and so must an unknown series letter even when its
  // block is valid.
  hblock.record = nullptr;
  EXPECT_FALSE(CopySearchResult('H', &hblock, result));
  EXPECT_FALSE(CopySearchResult('Z', &block, result));
}

// --- Alarm log ------------------------------------------------------------------------------

SYSTEMTIME At(int hour, int minute, int second, int day = 17) {
  // Zeroed first, so the weekday and milliseconds that are not set here do not vary between two
  // calls for the same time.
  SYSTEMTIME time = {};
  time.wYear = 2026;
  time.wMonth = 12;
  time.wDay = static_cast<WORD>(day);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  return time;
}

class AlarmLogRecordsTest : public TableRecordsTest {
 protected:
  // Uses the program's own line builder, so the tests follow its format. The defaults give an
  // alarm of type 1 without snapshot or recording.
  static CString Line(const char* device, const SYSTEMTIME& time, int type = 1, const char* cap = "",
                      const char* rec = "") {
    return BuildAlarmLogLine(device, time, type, 0, "", cap, rec);
  }
  // The first argument of MakeAlarmWindow gives the day, the other two the hours. EXPECT is used
  // because ASSERT cannot return from a function that has a result.
  static AlarmWindow Window(int fromHour, int toHour) {
    AlarmWindow window;
    EXPECT_TRUE(MakeAlarmWindow(At(0, 0, 0), At(fromHour, 0, 0), At(toHour, 0, 0), window));
    return window;
  }
};

// The window from 10 to 11 drops the gate's 09:00 and 12:00 alarms, and the name drops the door's
// 10:40. That leaves 10:45 and two alarms at 10:30, which must keep their order in the log: type 1
// before type 2.
TEST_F(AlarmLogRecordsTest, AlarmsOfTheWindowComeNewestFirstWithTiesInTheirOrder) {
  ASSERT_TRUE(WriteAlarmLog({Line("gate", At(9, 0, 0)), Line("gate", At(10, 30, 0), 1, "snap.jpg"), Line("door", At(10, 40, 0)),
                            Line("gate", At(10, 30, 0), 2, "", "rec.avi"), Line("gate", At(12, 0, 0)), Line("gate", At(10, 45, 0), 3)}));
  const std::vector<AlarmRow> rows = QueryAlarms("gate", Window(10, 11));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(std::string(rows[0].dateTime), "2026-12-17 10:45:00");
  EXPECT_EQ(rows[1].type, 1) << "the tie read first stays above";
  EXPECT_TRUE(rows[1].snapshot && !rows[1].recording);
  EXPECT_EQ(rows[2].type, 2);
  EXPECT_TRUE(!rows[2].snapshot && rows[2].recording);
  // Commas come back as semicolons. Motion keeps its semicolon when the list is cut after it,
  // while x, the last name of its list, ends without one.
  EXPECT_EQ(std::string(TriggerText(3, "Motion,External input,x")), "Motion;External input;x");
  EXPECT_EQ(std::string(TriggerText(1, "Motion,External input")), "Motion;");
  EXPECT_EQ(std::string(TriggerText(0, "Motion,External input")), "");

  std::atomic<bool> stopped{false};
  EXPECT_TRUE(QueryAlarms("gate", Window(0, 23), &stopped).empty()) << "a stopped query ends at once";
}

TEST_F(AlarmLogRecordsTest, RecordsBehindAGapAreListedToo) {
  ASSERT_TRUE(WriteAlarmLog({Line("gate", At(10, 0, 0)), Line("gate", At(10, 1, 0)), Line("gate", At(10, 2, 0))}));
  // Removes the second of three numbered records. A query that stopped at the first missing number
  // would find one alarm instead of two.
  ASSERT_TRUE(CPublicSet::DelValueIndex("gate", AlarmLogPath(), 2));
  EXPECT_EQ(QueryAlarms("gate", Window(0, 23)).size(), 2u);
}

// At 00:20 an hour earlier would fall on the day before, so the start stays at the current time.
// At 14:05:09 it moves back to 13:05:09. The end is the last second of the day.
TEST_F(AlarmLogRecordsTest, TheTodayWindowStartsAnHourEarlierButNotBeforeMidnight) {
  const AlarmWindow early = TodayWindow(CTime(2026, 12, 17, 0, 20, 0));
  EXPECT_EQ(std::string(early.start.Format("%Y-%m-%d %H:%M:%S")), "2026-12-17 00:20:00");
  EXPECT_EQ(std::string(early.end.Format("%Y-%m-%d %H:%M:%S")), "2026-12-17 23:59:59");
  const AlarmWindow later = TodayWindow(CTime(2026, 12, 17, 14, 5, 9));
  EXPECT_EQ(std::string(later.start.Format("%H:%M:%S")), "13:05:09");
}

// The gate loses 10:00:00, exactly on the window's start, and 10:59:59, but keeps 11:00:01, one
// second past its end. The three lines that remain move up to numbers 1 to 3 without a gap, and
// number 4 must be gone.
TEST_F(AlarmLogRecordsTest, DeletingAWindowRenumbersTheDevicesOtherAlarmsAndLeavesOtherDevices) {
  const CString doorLine = Line("door", At(10, 30, 0));
  ASSERT_TRUE(WriteAlarmLog({Line("gate", At(9, 0, 0)), Line("gate", At(10, 0, 0)), doorLine, Line("gate", At(10, 59, 59)),
                            Line("gate", At(11, 0, 1)), "dev_alias=gate,date_time=not a time,alarm_type=1,"}));
  ASSERT_TRUE(DeleteAlarms("gate", Window(10, 11)));
  EXPECT_EQ(AlarmLogValue("gate", 1), std::string(Line("gate", At(9, 0, 0))));
  EXPECT_EQ(AlarmLogValue("gate", 2), std::string(Line("gate", At(11, 0, 1))));
  EXPECT_EQ(AlarmLogValue("gate", 3), "dev_alias=gate,date_time=not a time,alarm_type=1,") << "an unreadable time stays";
  EXPECT_EQ(AlarmLogValue("gate", 4), "");
  EXPECT_EQ(AlarmLogValue("door", 1), std::string(doorLine));
}

// --- Groups ---------------------------------------------------------------------------------

TEST(DeviceGroupsTest, MembershipIsByWholeNames) {
  // Each name in the text is closed by a colon. "A:" does occur in "BA:Hall:", but only as the
  // tail of another name, so neither the search nor the removal may work on plain substrings.
  CString groups = "BA:Hall:";
  EXPECT_FALSE(IsInGroup(groups, "A"));
  ASSERT_TRUE(AddToGroup(groups, "A"));
  EXPECT_EQ(std::string(groups), "BA:Hall:A:");
  ASSERT_TRUE(AddToGroup(groups, "A"));
  EXPECT_EQ(std::string(groups), "BA:Hall:A:") << "no second entry";
  RemoveFromGroup(groups, "A");
  EXPECT_EQ(std::string(groups), "BA:Hall:");
  // Only a and b are counted; c stands behind the empty name and is not reached.
  EXPECT_EQ(GroupNames("a:b::c:").size(), 2u) << "the split stops at an empty name";
  EXPECT_FALSE(IsInGroup(groups, ""));

  // 75 letters and a colon make 76 characters. Adding "abc:" would give 80 and is refused, while
  // "ab:" gives 79, which is kMaxGroupText.
  CString full(std::string(75, 'g').c_str());
  full += ":";
  EXPECT_FALSE(AddToGroup(full, "abc")) << "80 characters do not fit";
  EXPECT_TRUE(AddToGroup(full, "ab"));
  EXPECT_EQ(full.GetLength(), kMaxGroupText);

  for (const char* bad : {"", "a:b", "a,b", "a/b", "tab\t"}) EXPECT_FALSE(IsValidGroupName(bad)) << bad;
  EXPECT_TRUE(IsValidGroupName("Front yard"));
}

// A refused text must leave the caller's number alone, hence the 7 that is checked after each
// attempt. 9999999999 is a whole number but does not fit an int. Blanks around a number are
// accepted.
TEST_F(TableRecordsTest, GroupMinutesAreAWholeNumberStoredInTheSettingsRecord) {
  for (const char* bad : {"0", "-3", "ten", "", "1.5", "9999999999"}) {
    int minutes = 7;
    EXPECT_FALSE(ParseGroupMinutes(bad, minutes)) << bad;
    EXPECT_EQ(minutes, 7);
  }
  int minutes = 0;
  ASSERT_TRUE(ParseGroupMinutes(" 12 ", minutes));
  EXPECT_EQ(minutes, 12);

  // Storing does not create the settings record. Once record "1" exists, the first store appends
  // the pair and the second replaces its value, so the final text holds groupSpanTime once.
  EXPECT_FALSE(StoreGroupMinutes(5)) << "no settings record";
  ASSERT_TRUE(CPublicSet::SaveToDb("1", "CtrlBit=10,LockTime=30,", DeviceParamPath()));
  ASSERT_TRUE(StoreGroupMinutes(5));
  EXPECT_EQ(std::string(StoredGroupMinutes()), "5") << "the pair is added";
  ASSERT_TRUE(StoreGroupMinutes(15));
  char value[600] = {};
  ASSERT_TRUE(CPublicSet::GetDataFromKey("1", value, DeviceParamPath()));
  EXPECT_STREQ(value, "CtrlBit=10,LockTime=30,groupSpanTime=15,");
}

}  // namespace
