// The alarm log writer against Panelkit's store: order and numbering of a batch, lines without
// a date, and the thinning of a device that holds 10000 records.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "RecordFolder.h"
#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/CPublicSet.h"
#include "wall/alarms/AlarmLogLine.h"
#include "wall/alarms/CAlarmLogWriter.h"

namespace {

SYSTEMTIME Time(int day, int hour, int minute) {
  SYSTEMTIME time = {};
  time.wYear = 2026;
  time.wMonth = 12;
  time.wDay = static_cast<WORD>(day);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  return time;
}

CString Line(const char* alias, const SYSTEMTIME& time, const char* snaps = "") {
  return BuildAlarmLogLine(alias, time, 1, snaps[0] ? 2 : 0, "", snaps, "");
}

class AlarmLogWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(records_.Made()); }
  CString Path() const { return CAlarmLogWriter::LogPath(); }
  // Writes count records of the device, the first `old` of them on December 1st, the rest on
  // December 10th at 12:00.
  void Fill(const char* alias, int count, int old) {
    CMyAdoFile store(CPublicSet::m_pdbMutex);
    ASSERT_TRUE(store.ReadOutFile(Path(), alias, 0));
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(store.SaveLog(alias, Line(alias, i < old ? Time(1, 0, 0) : Time(10, 12, 0))));
    }
    ASSERT_TRUE(store.SaveToFile(Path()));
  }

  RecordFolder records_;
  CAlarmLogWriter writer_;
};

TEST_F(AlarmLogWriterTest, ABatchIsWrittenOldestFirstAndALineWithoutDateIsDropped) {
  const CString first = Line("cam1", Time(10, 12, 0), "A20261210_120000_1.jpg;");
  const CString second = Line("cam1", Time(10, 12, 1));
  writer_.Queue(first);
  writer_.Queue("dev_alias=cam1,alarm_type=1,");
  writer_.Queue(second);
  ASSERT_TRUE(writer_.BeginFlush());
  EXPECT_FALSE(writer_.BeginFlush()) << "one flush at a time";
  writer_.Flush();
  EXPECT_FALSE(writer_.IsFlushing());
  EXPECT_EQ(writer_.Pending(), 0u);
  EXPECT_EQ(CPublicSet::GetDbCount("cam1", Path()), 2);
  EXPECT_STREQ(CPublicSet::GetValueIndex("cam1", 1, Path()), first);
  EXPECT_STREQ(CPublicSet::GetValueIndex("cam1", 2, Path()), second);
  EXPECT_NE(std::string(first).find("date_time=2026-12-10 12:00:00,alarm_type=1,\t\t\t\t\tproce_type=2,logDoc=,capDoc="
                                    "A20261210_120000_1.jpg;,recDoc=,"),
            std::string::npos)
      << first;
}

TEST_F(AlarmLogWriterTest, AQuoteInTheNameIsKeptOnceAndDoubledInTheDocuments) {
  const CString line = BuildAlarmLogLine("o'neil", Time(10, 12, 0), 2, 0, "", "", "A'1.asf");
  EXPECT_NE(std::string(line).find("dev_alias=o'neil,"), std::string::npos);
  EXPECT_NE(std::string(line).find("recDoc=A''1.asf,"), std::string::npos);
  writer_.Queue(line);
  writer_.Flush();
  EXPECT_EQ(CPublicSet::GetDbCount("o'neil", Path()), 1);
}

TEST_F(AlarmLogWriterTest, TenThousandRecordsAreThinnedToTheLastHourAndNineThousandNineHundredNinetyNineAreNot) {
  Fill("cam1", 10000, 4000);
  Fill("cam2", 9999, 4000);
  writer_.Queue(Line("cam1", Time(10, 12, 30)));
  writer_.Queue(Line("cam2", Time(10, 12, 30)));
  writer_.Flush();
  EXPECT_EQ(CPublicSet::GetDbCount("cam1", Path()), 6001) << "6000 survivors renumbered, then the new line";
  EXPECT_NE(std::string(CPublicSet::GetValueIndex("cam1", 1, Path())).find("2026-12-10 12:00:00"), std::string::npos);
  EXPECT_NE(std::string(CPublicSet::GetValueIndex("cam1", 6001, Path())).find("2026-12-10 12:30:00"),
            std::string::npos);
  EXPECT_EQ(CPublicSet::GetDbCount("cam2", Path()), 10000);
  EXPECT_NE(std::string(CPublicSet::GetValueIndex("cam2", 1, Path())).find("2026-12-01"), std::string::npos);
}

}  // namespace
