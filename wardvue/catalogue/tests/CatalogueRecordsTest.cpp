// The catalogue's records without windows: the device record texts, the period texts, the
// checks of names, addresses and ports, schedule lists, and the changes of the record files
// (replacing periods, renaming, deleting) on a fixture that mixes both kinds with a gap.
#include <gtest/gtest.h>

#include <string>

#include "CatalogueFixture.h"
#include "devices/list/RecordDeletes.h"
#include "panelkit/records/CSch_dataSet.h"
#include "records/CatalogueChecks.h"
#include "records/DeviceRecord.h"
#include "records/ScheduleMembership.h"
#include "records/ScheduleRecords.h"
#include "records/ScheduleSetting.h"

namespace {

using namespace catalogue;
using testing_support::ReadFileBytes;

// The string must hold eight bytes. Literals with zero bytes are built with an explicit length,
// because the plain const char* constructor would stop at the first zero.
CSchTime Period(std::string bytes) {
  CSchTime period;
  period.SetBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  return period;
}

// Copies by count rather than up to a terminator, so a comparison covers zero bytes too.
std::string Bytes(const CSchTime& period) {
  return std::string(reinterpret_cast<const char*>(period.Bytes()), 8);
}

TEST(DeviceRecordTest, BothNewDeviceTemplatesKeepTheirTabsAndBlanks) {
  DeviceGeneral device;
  device.name = "gate";
  device.series = 'B';
  device.address = "192.168.1.10";
  device.port = 80;
  device.account = "it's";
  device.password = "p'w";
  // The stored text is compared whole, so the runs of four tabs and the blanks before some fields
  // count as part of the format. The series goes in as its character code, 'B' giving 66, and
  // apostrophes stay as typed.
  const std::string expected =
      "dev_series=66,dev_alias=gate,ip_domain=192.168.1.10,\t\t\t\tport=80,account=it's,"
      "passw=p'w, sch_alarm=0, sch_record=0,\t\t\t\tdev_passw=,dev_id=,tel=,video_para=,group=,"
      "planrec=,alarmtime=,";
  EXPECT_EQ(std::string(EditorDeviceValue(device)), expected);
  device.deviceId = "x";  // the device table writes both device fields empty
  EXPECT_EQ(std::string(TableDeviceValue(device)), expected);
}

// A record value is zero-terminated text, so a zero byte of a period is stored as FF and turned
// back on reading: 0A 2C 00 0B becomes 0A 2C FF 0B. The plan bytes have to be taken by count,
// since the 2C among them is also the comma that ends a field.
TEST(PeriodTextTest, StoredFormAndReadingBack) {
  struct Case {
    const char* what;
    std::string bytes, stored;
  } cases[] = {
      {"minute 44 is a comma", std::string("\x0A\x2C\x00\x0B\x00\x00\x00\x00", 8),
       "\x0A\x2C\xFF\x0B\xFF\xFF\xFF\xFF"},
      {"all time, motion and snapshot", Bytes(AllTimePeriod(1, 2)),
       "\xFF\xFF\xFF\xFF\xFF\xFF\x4A\xFF"},
      {"whole Sunday", std::string("\x00\x00\x00\x17\x3B\x3B\x1D\x01", 8),
       "\xFF\xFF\xFF\x17\x3B\x3B\x1D\x01"},
  };
  for (const Case& c : cases) {
    const CString value = PeriodRecordValue(ScheduleKind::kAlarm, "gate", Period(c.bytes));
    EXPECT_EQ(std::string(value), "m_type=1,dev_alias=gate, m_time_plan=" + c.stored + ",") << c.what;
    CSchTime back;
    ASSERT_TRUE(back.FromStoredValue(value)) << c.what;
    EXPECT_EQ(Bytes(back), c.bytes) << c.what;
  }
  EXPECT_EQ(std::string(PeriodRecordValue(ScheduleKind::kRecord, "n", CSchTime())).substr(0, 8), "m_type=0");
  // Only three plan bytes follow in the value below. Reading must refuse it and leave the period
  // as it was, not half overwritten.
  CSchTime untouched = Period(std::string("\x01\x02\x03\x04\x05\x06\x00\x00", 8));
  EXPECT_FALSE(untouched.FromStoredValue("m_type=0,dev_alias=a, m_time_plan=\x0A\x2C\xFF"));
  EXPECT_EQ(Bytes(untouched), std::string("\x01\x02\x03\x04\x05\x06\x00\x00", 8));
}

// The limits are 12 bytes for a device name and 16 for a schedule name, which just fits a
// generated name such as record0315143012. Commas and equals signs would break the record text, a
// semicolon the "gate;1" keys and a colon the schedule lists. Reserved Windows names fail in
// either case and with an extension, while COM10 is an ordinary name.
TEST(CatalogueChecksTest, DeviceAndScheduleNames) {
  struct Case {
    const char* name;
    bool device, schedule;
  } cases[] = {
      {"gate", true, true},           {"Gate 2", true, true},
      {"", false, false},             {"twelve-bytes", true, true},
      {"thirteen-byte", false, true}, {"record0315143012", false, true},
      {"record03151430123", false, false},
      {"a,b", false, false},          {"a=b", false, false},         {"a;b", false, false},
      {"a:b", false, false},          {"a/b", false, false},         {"a\\b", false, false},
      {"a*b", false, false},          {"a\"b", false, false},        {"a\tb", false, false},
      {" gate", false, false},        {"gate.", false, false},       {"CON", false, false},
      {"com1", false, false},         {"nul.txt", false, false},     {"COM10", true, true},
      {"\xC3\xA9t\xC3\xA9", true, true},  // 6 bytes of UTF-8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidDeviceName(c.name), c.device) << c.name;
    EXPECT_EQ(IsValidScheduleName(c.name), c.schedule) << c.name;
  }
  EXPECT_TRUE(SameNameIgnoringCase("Gate", "gATE"));
  EXPECT_FALSE(SameNameIgnoringCase("gate", "gate2"));
  // A comma would end the field early when the record is read back; apostrophes and blanks do no
  // harm there.
  EXPECT_FALSE(IsRecordText("pa,ss"));
  EXPECT_TRUE(IsRecordText("p'w d"));
}

TEST(CatalogueChecksTest, AddressesAndPorts) {
  struct Case {
    const char* typed;
    bool accepted;
    const char* stored;
  } addresses[] = {
      {"192.168.001.010", true, "192.168.1.10"}, {"10.0.0.1", true, "10.0.0.1"},
      {"cam.example.com", true, "cam.example.com"}, {"a.b.c.d.e", true, "a.b.c.d.e"},
      {"my-cam.dyn.example.org", true, "my-cam.dyn.example.org"},
      {"999.1.1.1", false, ""},  {"1.2.3.4.5", false, ""}, {"localhost", false, ""},
      {"cam.local", false, ""},  {"a..b", false, ""},      {"cam_1.x.y", false, ""},
      {"1.2.3.", false, ""},     {"cam,x.y.z", false, ""},
      {"abcdefghij.abcdefghij.abcdefghij.abcdefghij.abcd", false, ""},  // 48 bytes
  };
  for (const auto& c : addresses) {
    CString stored = "unchanged";
    EXPECT_EQ(NormaliseAddress(c.typed, stored), c.accepted) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(std::string(stored), c.stored) << c.typed;
    }
  }
  struct {
    const char* typed;
    bool accepted;
    unsigned port;
  } ports[] = {{"80", true, 80}, {"65535", true, 65535}, {"0", false, 0}, {"65536", false, 0},
               {"", false, 0},   {"8a", false, 0},       {"-1", false, 0}};
  for (const auto& c : ports) {
    // Starts from 0 for each row, so a port left by an earlier row cannot pass for this one's
    // result.
    unsigned port = 0;
    EXPECT_EQ(ParsePort(c.typed, port), c.accepted) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(port, c.port) << c.typed;
    }
  }
}

TEST(ScheduleMembershipTest, EntriesAreAddedOnceAndRemovedWhole) {
  CString list = "record0315143012:";
  // Adding an entry that is already there counts as success and leaves the list alone, so callers
  // need not look first.
  EXPECT_TRUE(AddScheduleEntry(list, "record0315143012"));
  EXPECT_EQ(std::string(list), "record0315143012:");
  EXPECT_TRUE(AddScheduleEntry(list, "record12"));
  EXPECT_EQ(std::string(list), "record0315143012:record12:");
  RemoveScheduleEntry(list, "record0315143012");
  EXPECT_EQ(std::string(list), "record12:");
  // "12" is the tail of "record12", so a plain text search would cut that entry in half.
  RemoveScheduleEntry(list, "12");  // only whole entries
  EXPECT_EQ(std::string(list), "record12:");

  CString full;
  // Each entry is 16 characters and its colon, so ten make 170. The next name would add 15 and a
  // colon, giving 186. A refused entry must leave the list untouched, not cut short.
  for (int i = 0; i < 10; ++i) full += "record031514301" + CString(std::to_string(i).c_str()) + ":";
  ASSERT_EQ(full.GetLength(), 170);
  const CString before = full;
  EXPECT_FALSE(AddScheduleEntry(full, "alarm0101000000"));  // 186 characters would not fit
  EXPECT_EQ(full, before);
}

TEST(ScheduleSettingTest, ChangesAndNewNames) {
  const CSchTime a = Period(std::string("\x08\x00\x00\x09\x00\x00\x00\x00", 8));
  const CSchTime b = Period(std::string("\x0A\x00\x00\x0B\x00\x00\x00\x00", 8));
  const ScheduleSetting start{true, {a, b}};
  // The same periods in another order are no change; a different enable flag or a missing period
  // is.
  EXPECT_FALSE(SettingChanged(start, {true, {b, a}}));
  EXPECT_TRUE(SettingChanged(start, {false, {a, b}}));
  EXPECT_TRUE(SettingChanged(start, {true, {a}}));

  // tm_year counts from 1900 and tm_mon from 0, so 2 means March. With tm_isdst at -1, mktime
  // works out daylight saving itself, which keeps the local time at 14:30:12 in any time zone.
  std::tm when = {};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 15;
  when.tm_hour = 14;
  when.tm_min = 30;
  when.tm_sec = 12;
  when.tm_isdst = -1;
  const std::time_t time = std::mktime(&when);
  // The name is the kind followed by month, day, hour, minute and second: 03 15 14 30 12. The name
  // check may be null.
  EXPECT_EQ(std::string(NewScheduleName(false, time, nullptr)), "record0315143012");
  // The callback reports the first name as taken, so the next second's name, ending in 13, is
  // returned.
  EXPECT_EQ(std::string(NewScheduleName(true, time, [](const char* name) {
              return std::string(name) == "alarm0315143012";
            })),
            "alarm0315143013");

  // Both times lie in the minute 8:00, at 30 and 59 seconds, so the period counts as empty.
  SYSTEMTIME start830 = {}, end859 = {};
  start830.wHour = end859.wHour = 8;
  start830.wSecond = 30;
  end859.wSecond = 59;
  EXPECT_FALSE(StartsBeforeEnd(start830, end859)) << "seconds are not compared";
}

// Period records have the key "owner;number". Google Test builds a new object for each test, so
// each starts with its own folder and these same records. A failed ASSERT in SetUp keeps the test
// body from running.
class ScheduleStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture_.Made());
    ASSERT_TRUE(CatalogueFixture::PutDevice("gate", std::string(EditorDeviceValue(Gate()))));
    // Alarm and record periods interleaved, number 3 missing.
    ASSERT_TRUE(CatalogueFixture::PutSchedule("gate;1", Value(ScheduleKind::kAlarm, monday_)));
    ASSERT_TRUE(CatalogueFixture::PutSchedule("gate;2", Value(ScheduleKind::kRecord, morning_)));
    ASSERT_TRUE(CatalogueFixture::PutSchedule("gate;4", Value(ScheduleKind::kAlarm, monday_)));
    ASSERT_TRUE(CatalogueFixture::PutSchedule("gate;5", Value(ScheduleKind::kRecord, evening_)));
    // "gates" begins with "gate", so code that matched owners by prefix would also change or
    // delete this record.
    ASSERT_TRUE(CatalogueFixture::PutSchedule("gates;1", Value(ScheduleKind::kRecord, morning_, "gates")));
  }

  static DeviceGeneral Gate() {
    DeviceGeneral gate;
    gate.name = "gate";
    gate.series = 'B';
    gate.address = "10.0.0.1";
    gate.port = 80;
    return gate;
  }
  static std::string Value(ScheduleKind kind, const CSchTime& period, const char* owner = "gate") {
    return std::string(PeriodRecordValue(kind, owner, period));
  }

  CatalogueFixture fixture_;
  // The first six bytes are start and end as hour, minute, second: 08:00:00 to 18:44:00. The end
  // minute 44 is a comma byte, so the store has to carry one as well.
  const CSchTime monday_ = Period(std::string("\x08\x00\x00\x12\x2C\x00\x0A\x02", 8));
  const CSchTime morning_ = Period(std::string("\x06\x00\x00\x09\x00\x00\x00\x00", 8));
  const CSchTime evening_ = Period(std::string("\x12\x00\x00\x17\x3B\x3B\x00\x00", 8));
};

// Alarm periods 1 and 4 are dropped and the new one gets 6, one past the highest number in use.
// Neither the gap at 3 nor the freed numbers are filled, and record periods 2 and 5 stay where
// they are.
TEST_F(ScheduleStoreTest, AnAlarmSaveKeepsTheRecordPeriodsUnderTheirNumbers) {
  const std::string record2 = CatalogueFixture::Schedule("gate;2"), record5 = CatalogueFixture::Schedule("gate;5");
  const CSchTime allTime = AllTimePeriod(1, 2);
  ASSERT_EQ(ReplaceOwnerPeriods("gate", ScheduleKind::kAlarm, true, {allTime}), ScheduleSave::kSaved);

  EXPECT_EQ(CatalogueFixture::Schedule("gate;2"), record2);
  EXPECT_EQ(CatalogueFixture::Schedule("gate;5"), record5);
  EXPECT_EQ(CatalogueFixture::Schedule("gate;1"), "");
  EXPECT_EQ(CatalogueFixture::Schedule("gate;4"), "");
  EXPECT_EQ(CatalogueFixture::Schedule("gate;6"), Value(ScheduleKind::kAlarm, allTime));
  EXPECT_NE(CatalogueFixture::Device("gate").find(" sch_alarm=1,"), std::string::npos);
  EXPECT_NE(CatalogueFixture::Device("gate").find(" sch_record=0,"), std::string::npos);

  double stored = 0;
  // The last argument picks the kind, 1 for alarm, and the second the position. Position 0 holds
  // the new period and position 1 must be empty.
  ASSERT_TRUE(CPublicSet::GetSchData("gate", 0, stored, 1));
  EXPECT_EQ(Bytes(CSchTime(stored)), Bytes(allTime));
  EXPECT_FALSE(CPublicSet::GetSchData("gate", 1, stored, 1));

  // Reading skips the gaps: numbers 2 and 5 come back as elements 0 and 1.
  const std::vector<CSchTime> records = ReadOwnerPeriods("gate", ScheduleKind::kRecord);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(Bytes(records[1]), Bytes(evening_));
}

// A save whose second file cannot be written leaves both files and the schedule table as they
// were: the periods and the enable flag go together or not at all.
TEST_F(ScheduleStoreTest, ASaveTheFilesRefuseChangesNothing) {
  // Gives the files and the schedule table a known state, one record period, before the snapshots
  // are taken.
  ASSERT_EQ(ReplaceOwnerPeriods("gate", ScheduleKind::kRecord, false, {morning_}), ScheduleSave::kSaved);
  const std::string schedules = ReadFileBytes(std::string(ScheduleDbPath()));
  const std::string devices = ReadFileBytes(std::string(DeviceDbPath()));
  // Each file refuses in turn, so the failure is met both before and after the other file's part
  // of the change, whichever is written first.
  for (const CString& refusing : {DeviceDbPath(), ScheduleDbPath()}) {
    SCOPED_TRACE(std::string(refusing));
    ASSERT_TRUE(RecordFolder::BlockWrites(refusing));
    EXPECT_EQ(ReplaceOwnerPeriods("gate", ScheduleKind::kRecord, true, {morning_, evening_}), ScheduleSave::kNotStored);
    EXPECT_EQ(RenameDeviceRecords("gate", "door"), DeviceRename::kNotStored);
    // Has to come before the next round, or both files would refuse at once.
    RecordFolder::UnblockWrites(refusing);
    EXPECT_EQ(ReadFileBytes(std::string(ScheduleDbPath())), schedules);
    EXPECT_EQ(ReadFileBytes(std::string(DeviceDbPath())), devices);
    double stored = 0;
    ASSERT_TRUE(CPublicSet::GetSchData("gate", 0, stored, 0));
    EXPECT_EQ(Bytes(CSchTime(stored)), Bytes(morning_));
    // A second row here would be evening_, left behind by the save that failed.
    EXPECT_FALSE(CPublicSet::GetSchData("gate", 1, stored, 0));
  }
}

TEST_F(ScheduleStoreTest, ARenameKeepsNumbersAndADeleteLeavesNothing) {
  const std::string record5 = CatalogueFixture::Schedule("gate;5");
  // No device is called "gates", but period records exist under that name, and a rename would mix
  // the two owners' periods.
  EXPECT_EQ(RenameDeviceRecords("gate", "gates"), DeviceRename::kNameTaken) << "gates owns periods";
  EXPECT_EQ(RenameDeviceRecords("gate", "door"), DeviceRename::kRenamed);
  // "m_type=0,dev_alias=gate" is 23 characters, so substr(23) keeps everything after the old name.
  // Only the owner may change; number and plan bytes stay.
  EXPECT_EQ(CatalogueFixture::Schedule("door;5"), "m_type=0,dev_alias=door" + record5.substr(23));
  EXPECT_NE(CatalogueFixture::Schedule("door;4"), "");
  EXPECT_EQ(CatalogueFixture::Schedule("door;3"), "");
  EXPECT_EQ(CatalogueFixture::Schedule("gate;1"), "");
  EXPECT_NE(CatalogueFixture::Device("door").find("dev_alias=door,"), std::string::npos);
  EXPECT_EQ(CatalogueFixture::Device("gate"), "");
  EXPECT_EQ(RenameDeviceRecords("door", "Door"), DeviceRename::kRenamed) << "another case of itself";

  ASSERT_TRUE(DeleteDeviceRecords("Door"));
  EXPECT_EQ(CatalogueFixture::Device("Door"), "");
  EXPECT_EQ(CPublicSet::GetDbCount("Door", ScheduleDbPath()), 0);
  EXPECT_EQ(CatalogueFixture::Schedule("gates;1"), Value(ScheduleKind::kRecord, morning_, "gates"));
}

TEST_F(ScheduleStoreTest, NamedSchedulesNeedAFreeTableAndKeysThatFit) {
  // Fifty owners fill the record tables. A new name then finds no place and must leave no period
  // records behind, while "s7" can still be saved because it already has a table.
  for (int i = 0; i < 50; ++i)
    ASSERT_TRUE(CPublicSet::InsertSchData(CString("s") + std::to_string(i).c_str(), morning_.AsDouble(), 0));
  EXPECT_EQ(ReplaceOwnerPeriods("record0101000000", ScheduleKind::kRecord, true, {morning_}),
            ScheduleSave::kNoFreeSet);
  EXPECT_EQ(CPublicSet::GetDbCount("record0101000000", ScheduleDbPath()), 0);
  EXPECT_EQ(ReplaceOwnerPeriods("s7", ScheduleKind::kRecord, true, {evening_}), ScheduleSave::kSaved)
      << "its own table";
  // Empties the record tables, so the refusal below can come only from the keys.
  CPublicSet::SchReset(0, "");

  // A 16-byte name reaches its key's limit at the 100th number: nothing is written.
  std::vector<CSchTime> periods;
  // The sixth byte runs from 1 to 100, so no two periods are equal.
  for (int i = 0; i < 100; ++i) periods.push_back(Period(std::string("\x01\x00\x00\x02\x00", 5) + char(i + 1) + std::string(2, '\0')));
  EXPECT_EQ(ReplaceOwnerPeriods("record0101000000", ScheduleKind::kRecord, true, periods),
            ScheduleSave::kNotStored);
  EXPECT_EQ(CPublicSet::GetDbCount("record0101000000", ScheduleDbPath()), 0);
  // With 99 periods the longest key is "record0101000000;99", 19 characters; number 100 would make
  // it 20.
  periods.pop_back();
  EXPECT_EQ(ReplaceOwnerPeriods("record0101000000", ScheduleKind::kRecord, true, periods), ScheduleSave::kSaved);
  EXPECT_EQ(CPublicSet::GetDbCount("record0101000000", ScheduleDbPath()), 99);

  ASSERT_TRUE(RemoveNamedSchedule("record0101000000", 0));
  EXPECT_EQ(CPublicSet::GetDbCount("record0101000000", ScheduleDbPath()), 0);
  EXPECT_TRUE(ScheduleTableNames(ScheduleKind::kRecord).empty());
}

TEST_F(ScheduleStoreTest, ModifyingGeneralInfoIsOneWholeChange) {
  DeviceGeneral changed = Gate();
  changed.address = "cam.example.com";
  changed.port = 8080;
  changed.account = "admin";
  changed.password = "p'w";
  changed.series = 'H';
  ASSERT_TRUE(UpdateDeviceGeneral(changed));
  DeviceGeneral read;
  ASSERT_TRUE(ReadDeviceGeneral("gate", read));
  EXPECT_EQ(std::string(read.address), "cam.example.com");
  EXPECT_EQ(read.port, 8080u);
  EXPECT_EQ(std::string(read.password), "p'w");
  EXPECT_EQ(read.series, 'H');
  // Gate() sets no deviceId, yet the field reads back as the device's name.
  EXPECT_EQ(std::string(read.deviceId), "gate");

  const std::string before = CatalogueFixture::Device("gate");
  // The comma makes the account unfit for a record, and the refusal must leave the stored record
  // as it was.
  changed.account = "bad,account";
  EXPECT_FALSE(UpdateDeviceGeneral(changed));
  EXPECT_EQ(CatalogueFixture::Device("gate"), before);
  // An update never creates a device. The account is made valid again so that the unknown name is
  // the only reason to fail.
  changed.name = "missing";
  changed.account = "a";
  EXPECT_FALSE(UpdateDeviceGeneral(changed));

  EXPECT_EQ(std::string(FindDeviceNameIgnoringCase("GATE")), "gate");
  // The second argument leaves one device out of the search, so a device does not clash with its
  // own name in another case.
  EXPECT_TRUE(FindDeviceNameIgnoringCase("GATE", "gate").IsEmpty());
  EXPECT_TRUE(AddressAndPortTaken("cam.example.com", 8080));
  // Address and port must both match, so one address can serve several devices on different ports.
  EXPECT_FALSE(AddressAndPortTaken("cam.example.com", 80));
  EXPECT_FALSE(StoreNewDevice(EditorDeviceValue(Gate()), "gate")) << "never replaces a device";
}

}  // namespace
