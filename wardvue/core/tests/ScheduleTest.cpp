// Schedule periods (bytes, stored form, the record store round trip), whole-entry name lists,
// the seconds left of a record schedule over the client's schedule tables, and the texts.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "app/AppGlobals.h"
#include "devices/schedules/CSchTime.h"
#include "devices/schedules/ScheduleMatch.h"
#include "devices/schedules/ScheduleSecondsLeft.h"
#include "devices/schedules/ScheduleTexts.h"
#include "mfc/core/TextEdge.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/DB_HMUTEX.h"
#include "EmptyScheduleTables.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFileBytes;

// Each byte gives two digits and a space, so expected strings end in a space too. The unsigned
// loop variable matters: a signed char of 0xFF would widen to FFFFFFFF. part holds exactly two
// digits, the space and the terminator.
std::string Hex(const std::string& bytes) {
  std::string text;
  char part[4];
  for (unsigned char b : bytes) {
    std::snprintf(part, sizeof part, "%02X ", b);
    text += part;
  }
  return text;
}

// Copies by explicit length, since a midnight start puts zero bytes at the front and a C string
// copy would stop there.
std::string BytesOf(const CSchTime& period) {
  return std::string(reinterpret_cast<const char*>(period.Bytes()), 8);
}

CSchTime Period(int sh, int sm, int ss, int eh, int em, int es) {
  CSchTime period;
  period.SetTimes(sh, sm, ss, eh, em, es);
  return period;
}

TEST(CSchTime, PacksTimesFlagsAndDayAndStoresZeroAsFF) {
  CSchTime period = Period(0, 0, 0, 23, 59, 59);
  period.SetWeekday(1);
  period.SetWeekday(3);  // a period carries one day: the first stays
  period.SetTriggers(CSchTime::kTriggerMotion | CSchTime::kTriggerInput);
  period.SetActions(CSchTime::kActionSiren | CSchTime::kActionRecord);
  // 23:59:59 reads as 17 3B 3B. The last byte is still 01 after SetWeekday(3), and the low three
  // bits of 1D are 5, the value GetActions() & 7 gives below.
  EXPECT_EQ(Hex(BytesOf(period)), "00 00 00 17 3B 3B 1D 01 ");
  // Only the three zero bytes of the midnight start change, to FF. Without that, the stored text
  // would end at its first byte when handled as a C string.
  EXPECT_EQ(Hex(period.ToStoredText().Str()), "FF FF FF 17 3B 3B 1D 01 ");
  EXPECT_EQ(period.GetWeekday(), 1);
  EXPECT_EQ(period.GetActions() & 7, 5);

  CSchTime read;
  // The two ';' characters are the bytes 3B 3B, minute 59 and second 59. FF must turn back into 0
  // for the comparison with the original period to hold.
  ASSERT_TRUE(read.FromStoredValue("m_type=1,dev_alias=a, m_time_plan=\xFF\xFF\xFF\x17;;\x1D\x01,"));
  EXPECT_EQ(BytesOf(read), BytesOf(period));
  // The eight bytes also survive the trip through one double, the form InsertSchData takes: 23 *
  // 3600 + 59 * 60 + 59 = 86399.
  EXPECT_EQ(CSchTime(period.AsDouble()).EndSecondOfDay(), 86399);

  CSchTime flags;
  flags.SetAllTime(0);
  flags.SetTriggers(CSchTime::kTriggerMotion);
  EXPECT_EQ(flags.GetTriggers(), 9);  // all time comes out as 8
  EXPECT_TRUE(flags.IsAllTime());

  CSchTime shortText = Period(1, 2, 3, 4, 5, 6);
  // Two bytes instead of eight, then no m_time_plan field at all: both are refused before the
  // period changes, so it still starts at 1 * 3600 + 2 * 60 + 3 = 3723.
  EXPECT_FALSE(shortText.FromStoredValue("m_type=0,dev_alias=a, m_time_plan=\x01\x02,"));
  EXPECT_FALSE(shortText.FromStoredValue("m_type=0,dev_alias=a,"));
  EXPECT_EQ(shortText.StartSecondOfDay(), 3723);  // left as it was
}

// A minute or second of 44 is stored as ',' (the record store's field separator): the period
// still comes back whole from the stored record.
TEST(CSchTime, MinuteFortyFourSurvivesTheRecordStore) {
  TempDir dir;
  // Drops the last character of the path because the parts appended below bring their own
  // backslash.
  const std::string folder = dir.Path().substr(0, dir.Path().size() - 1);
  CreateDirectoryA((folder + "\\Msg_db").c_str(), nullptr);
  CPublicSet::Init(folder.c_str());
  DB_HMUTEX locks;
  CPublicSet::m_pdbMutex = &locks;
  const std::string file = folder + "\\Msg_db\\sch_Record.db";

  // 44 is 0x2C, the comma. It sits in the second byte (start minute) and the sixth (end second),
  // so the value holds separators both early and late.
  const CSchTime period = Period(7, 44, 0, 8, 30, 44);
  const CString value = CString("m_type=0,dev_alias=night, m_time_plan=") +
                        period.ToStoredText() + ",";
  ASSERT_EQ(CPublicSet::InsertDb("night", value, file.c_str()), 1);
  const char* stored = CPublicSet::GetValueIndex("night", 1, file.c_str());
  ASSERT_NE(stored, nullptr);
  // Shows that the general field reader does cut the value at the embedded comma, so the whole
  // period read below can't have come through it.
  EXPECT_LT(CPublicSet::GetFieldValue("m_time_plan", stored).GetLength(), 8);
  CSchTime read;
  ASSERT_TRUE(read.FromStoredValue(stored));
  EXPECT_EQ(Hex(BytesOf(read)), Hex(BytesOf(period)));
  CPublicSet::m_pdbMutex = nullptr;
}

TEST(ListHasEntry, MatchesWholeEntriesOnly) {
  // A name matches only between the list's start or a ':' and a following ':'. Case counts, and an
  // empty name matches nothing.
  struct Case {
    const char* list;
    const char* name;
    bool want;
  } cases[] = {
      {"night:", "night", true},
      {"day:night:", "night", true},
      {"nights:", "night", false},
      {"xnight:", "night", false},
      {"record0315143012:", "12", false},
      {"AB:", "A", false},
      {"night", "night", false},  // no ':' after it
      {"Night:", "night", false},
      {"night:", "", false},
      {"", "night", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ListHasEntry(c.list, c.name), c.want) << c.list << " / " << c.name;
}

class RecordSchedules : public ::testing::Test {
 protected:
  EmptyScheduleTables tables_;
  // The last argument picks the table: 0 for record periods, 1 for the alarm period added in the
  // test. A failed ASSERT here leaves only this helper, not the calling test.
  static void AddRecordPeriod(const char* name, const CSchTime& period) {
    ASSERT_EQ(CPublicSet::InsertSchData(name, period.AsDouble(), 0), 1);
  }
};

TEST_F(RecordSchedules, SecondsLeftOfTheCoveringPeriod) {
  AddRecordPeriod("morning", Period(6, 0, 0, 9, 0, 0));
  // The all-day periods are decoys, as is the alarm period of the same name "night". If one were
  // counted, 21:00:01 would give 86399 - 75601 = 10798 seconds instead of 0.
  AddRecordPeriod("removed", Period(0, 0, 0, 23, 59, 59));
  AddRecordPeriod("12", Period(0, 0, 0, 23, 59, 59));  // a device's own periods
  AddRecordPeriod("night", Period(20, 0, 0, 21, 0, 0));
  AddRecordPeriod("night", Period(22, 0, 0, 23, 59, 59));
  CSchTime alarmPeriod = Period(0, 0, 0, 23, 59, 59);
  ASSERT_EQ(CPublicSet::InsertSchData("night", alarmPeriod.AsDouble(), 1), 1);
  // Removing a schedule leaves an empty entry between named ones; the walk goes past it.
  CPublicSet::SchReset(0, "removed");
  CString name;
  // Confirms the gap before the lookups depend on it: slot 2 is empty and slot 3 is "night". "12"
  // was added between them but takes no slot there.
  ASSERT_FALSE(CPublicSet::GetSchName(name, 2, 0));
  ASSERT_TRUE(CPublicSet::GetSchName(name, 3, 0));
  ASSERT_EQ(name.Str(), "night");

  const int at2300 = 23 * 3600;
  struct Case {
    const char* planrec;
    int now;
    int want;
  } cases[] = {
      {"night:", at2300, 3599},
      {"morning:night:", at2300, 3599},
      {"night:", 20 * 3600 + 30 * 60, 1800},
      {"night:", 21 * 3600 + 1, 0},          // between the periods
      {"night:", 23 * 3600 + 59 * 60 + 59, 0},  // the last second: nothing left
      {"nights:", at2300, 0},
      {"xnight:", at2300, 0},
      {"record0315143012:", at2300, 0},       // not the device "12"'s periods
      {"", at2300, 0},
      {"morning:", 6 * 3600, 3 * 3600},
  };
  // The answer is the covering period's end minus now: 86399 - 82800 = 3599 at 23:00, and 75600 -
  // 73800 = 1800 at 20:30. The start second itself is covered, so "morning" at 6:00 gives the full
  // 10800.
  for (const Case& c : cases)
    EXPECT_EQ(ScheduleSecondsLeft(c.planrec, c.now), c.want) << c.planrec << " at " << c.now;
}

TEST(LoadScheduleTexts, FillsEntriesFromOneAndKeepsTheRest) {
  TempDir dir;
  const std::wstring wide = AfxWide(
      "[Lang]\r\n#0169=Sun,Mon,Thes\r\n#0170=motion detective, outer input,extra,\r\n"
      "#0171=siren, snapshot, record,\r\n");
  // The bytes FF FE mark the file as little-endian UTF-16. The text follows at two bytes per
  // wchar_t, the size on Windows.
  std::string bytes("\xFF\xFE");
  bytes.append(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
  ASSERT_TRUE(WriteFileBytes(dir.File("LangWard.ini"), bytes));
  g_language.SetPrefix('#');
  ASSERT_TRUE(g_language.Load(dir.Path().c_str(), "LangWard.ini", 285, 2));
  // The list under #0169 has three names, so entry 4 lies past its end and must keep what was
  // there.
  g_weekdayNames[4] = "kept";
  LoadScheduleTexts();
  EXPECT_EQ(std::string(g_weekdayNames[0]), "");
  EXPECT_EQ(std::string(g_weekdayNames[1]), "Sun");
  EXPECT_EQ(std::string(g_weekdayNames[3]), "Thes");
  EXPECT_EQ(std::string(g_weekdayNames[4]), "kept");
  // Names are split at the comma alone: the space after it stays part of the name.
  EXPECT_EQ(std::string(g_triggerNames[2]), " outer input");
  EXPECT_EQ(std::string(g_actionNames[3]), " record");
}

}  // namespace
