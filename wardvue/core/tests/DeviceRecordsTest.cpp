// The client's device records read from device.db and sch_Record.db in a temporary data
// folder: the rows in order, the fields, presets, own periods, the schedule tables, lookups,
// renames and the group cycle's order.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/AppGlobals.h"
#include "devices/list/CDeviceRecords.h"
#include "devices/schedules/CSchTime.h"
#include "devices/schedules/DeviceSchedules.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "settings/SystemSettings.h"
#include "support/TempDir.h"
#include "EmptyScheduleTables.h"
#include "RecordFolder.h"

namespace {

// The extra text follows straight after "dev_id=,", so it must begin with a field name and bring
// its own commas. 66 is the character code of 'B', which the loaded record shows as its series
// letter.
std::string DeviceValue(const std::string& alias, const std::string& extra) {
  return "dev_series=66,dev_alias=" + alias + ",ip_domain=127.0.0.1,\t\t\t\tport=81,account=admin,"
         "passw=secret, sch_alarm=0, sch_record=0,\t\t\t\tdev_passw=,dev_id=," + extra;
}

// The members are destroyed in reverse order: the records go first, then the schedule tables are
// emptied, and the folder goes last.
class DeviceRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(store_.Made()); }
  void Device(const std::string& key, const std::string& value) {
    // A failed ASSERT leaves only this helper and the test runs on, so the key is printed to tell
    // which record was not saved.
    ASSERT_EQ(CPublicSet::SaveToDb(key.c_str(), value.c_str(), DeviceDbPath()), 1) << key;
  }
  // Type 0 is a recording period and 1 an alarm period. The owner is either a device's name or the
  // name of a schedule. Periods are inserted, not saved by key, so one owner can have several.
  void Period(const std::string& owner, int type, const CSchTime& period) {
    const std::string value = "m_type=" + std::to_string(type) + ",dev_alias=" + owner +
                              ", m_time_plan=" + period.ToStoredText().Str() + ",";
    ASSERT_EQ(CPublicSet::InsertDb(owner.c_str(), value.c_str(), ScheduleDbPath()), 1);
  }

  RecordFolder store_;
  EmptyScheduleTables tables_;
  CDeviceRecords records_;
};

TEST_F(DeviceRecordsTest, LoadsRowsInNameOrderWithTheirFields) {
  Device("b", DeviceValue("b", "tel=256,video_para=,group=,planrec=,alarmtime=,"));
  Device("a", DeviceValue("a", "tel=5,video_para=,group=g1:,planrec=night:,alarmtime=,is_p2p=1,"));
  Device("c", DeviceValue("c", "tel=abc,video_para=,group=,planrec=,alarmtime=al:,"));
  Device("a2", DeviceValue("a", "tel=7,"));           // a second record of the name a
  Device("n", "dev_series=66,ip_domain=1.2.3.4,");   // no name: skipped
  // No row of this name appears in the order below, so the whole record is dropped rather than its
  // name cut.
  Device("l", DeviceValue(std::string(80, 'x'), "")); // a name that cannot fit its field

  const std::vector<CString> rows = records_.Load();
  std::string order;
  for (const CString& row : rows) order += row.Str() + " ";
  // The rows outnumber the records: a2 also carries the name a and adds a second row, but records
  // are kept by name, so four rows stand for three devices.
  EXPECT_EQ(order, "a a b c ");
  EXPECT_EQ(records_.Count(), 3);

  // The empty flags follow the device's own text: "planrec=night:" gives recordEmpty 0 although
  // this test stores no period for night.
  struct Case {
    const char* alias;
    int presetMask;
    const char* groups;
    int recordEmpty;
    int alarmEmpty;
  } cases[] = {
      {"a", 5, "g1:", 0, 1},  // the first record of the name stays
      {"b", 0, "", 1, 1},     // 256: no presets
      {"c", 0, "", 1, 0},     // no number: no presets
  };
  for (const Case& c : cases) {
    const _stDEVINFO* device = records_.FindDevice(c.alias);
    ASSERT_NE(device, nullptr) << c.alias;
    EXPECT_EQ(device->presetMask, c.presetMask) << c.alias;
    EXPECT_STREQ(device->groups, c.groups) << c.alias;
    EXPECT_EQ(device->schedules->recordEmpty, c.recordEmpty) << c.alias;
    EXPECT_EQ(device->schedules->alarmEmpty, c.alarmEmpty) << c.alias;
    EXPECT_EQ(device->seriesLetter, 'B');
    EXPECT_EQ(device->port, 81);
    EXPECT_STREQ(device->account, "admin");
    EXPECT_STREQ(device->address, "127.0.0.1");
    EXPECT_EQ(device->constantChar, '3');
  }
  // Only the first record of a has is_p2p=1, so this also shows that the second did not replace
  // it.
  EXPECT_EQ(records_.FindDevice("a")->relayFlag, 1);
  EXPECT_EQ(records_.FindDevice("A"), nullptr);  // names compare exactly
}

TEST_F(DeviceRecordsTest, OwnPeriodsAndNamedSchedulesLoad) {
  CSchTime alarm;
  alarm.SetTimes(8, 0, 0, 9, 0, 0);
  alarm.SetWeekday(2);
  alarm.SetActions(CSchTime::kActionSiren);
  CSchTime record;
  // A comma also ends each field of the stored value, so this minute would cut the period short if
  // the text were simply split at commas.
  record.SetTimes(22, 44, 0, 23, 59, 59);  // minute 44 is stored as ','
  Period("gate", 1, alarm);
  Period("gate", 0, record);
  Period("night", 0, record);
  Device("gate", DeviceValue("gate", "tel=,video_para=,group=,planrec=night:,alarmtime=,"));

  records_.Load();
  const _stDEVINFO* gate = records_.FindDevice("gate");
  ASSERT_NE(gate, nullptr);
  ASSERT_EQ(gate->schedules->alarmPeriods.size(), 1u);
  ASSERT_EQ(gate->schedules->recordPeriods.size(), 1u);
  // The doubles are compared without tolerance: storing and loading a period must give back
  // exactly the same value.
  EXPECT_EQ(gate->schedules->alarmPeriods[0].AsDouble(), alarm.AsDouble());
  EXPECT_EQ(gate->schedules->recordPeriods[0].AsDouble(), record.AsDouble());

  double value = 0;
  // The last argument picks the type, 0 for recording and 1 for alarm. The night schedule has a
  // recording period only, so asking for its alarm period below returns 0.
  ASSERT_EQ(CPublicSet::GetSchData("night", 0, value, 0), 1);
  EXPECT_EQ(value, record.AsDouble());
  ASSERT_EQ(CPublicSet::GetSchData("gate", 0, value, 1), 1);
  EXPECT_EQ(value, alarm.AsDouble());
  EXPECT_EQ(CPublicSet::GetSchData("night", 0, value, 1), 0);
}

TEST_F(DeviceRecordsTest, RenameKeepsOneRecordAndWindowLookupsFollow) {
  Device("a", DeviceValue("a", ""));
  Device("b", DeviceValue("b", ""));
  records_.Load();
  // A made-up address, good only for comparing; nothing here may dereference it.
  auto* window = reinterpret_cast<CVideoPane*>(0x1234);
  ASSERT_TRUE(records_.SetWindow("a", window));
  EXPECT_EQ(records_.FindDeviceByPane(window), records_.FindDevice("a"));
  // Device b has no window, so a null window must not count as a match for it.
  EXPECT_EQ(records_.FindDeviceByPane(nullptr), nullptr);

  EXPECT_FALSE(records_.RenameDevice("a", "b"));  // taken
  EXPECT_FALSE(records_.RenameDevice("zz", "y"));
  EXPECT_TRUE(records_.RenameDevice("a", "front"));
  EXPECT_EQ(records_.FindDevice("a"), nullptr);
  // The rename keeps the window bound to the record, so the lookup by window finds it under its
  // new name.
  EXPECT_STREQ(records_.FindDeviceByPane(window)->alias, "front");

  // AddDevice takes over the record even when it refuses it, so the pointer must not be used after
  // the call.
  _stDEVINFO* duplicate = CDeviceRecords::BuildRecord(DeviceValue("b", "").c_str());
  EXPECT_EQ(records_.AddDevice("b", duplicate), 0);  // deleted; the first stays
  records_.RemoveDevice("front");
  EXPECT_EQ(records_.FindDeviceByPane(window), nullptr);
  EXPECT_EQ(records_.Count(), 1);
}

TEST_F(DeviceRecordsTest, GroupCycleVisitsEachGroupOnceThenStartsOver) {
  Device("a", DeviceValue("a", "group=north:south:,"));
  Device("b", DeviceValue("b", "group=south:east:,"));
  Device("c", DeviceValue("c", "group=,"));
  records_.Load();
  CString current;
  std::vector<CString> visited;
  std::string order;
  // The caller holds the cycle's state and passes both variables back unchanged. Device a gives
  // north and south; b's south is skipped as visited, leaving east; the fourth call finds nothing
  // new and begins again at north.
  for (int i = 0; i < 5; ++i) order += records_.NextGroup(current, visited).Str() + " ";
  EXPECT_EQ(order, "north south east north south ");

  CDeviceRecords none;
  // Both are reset so that nothing from the cycle above can pass for a group when there are no
  // devices.
  current.Empty();
  visited.clear();
  EXPECT_TRUE(none.NextGroup(current, visited).IsEmpty());
}

}  // namespace
