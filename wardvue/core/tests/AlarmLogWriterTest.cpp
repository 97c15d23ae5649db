// The alarm log writer against Panelkit's store: order and numbering of a batch, lines without
// a date, lines kept while the log cannot be read and the bound on them, and the thinning of a
// device that holds 10000 records.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "RecordFolder.h"
#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/CPublicSet.h"
#include "wall/alarms/AlarmLogLine.h"
#include "wall/alarms/CAlarmLogWriter.h"

namespace {

// Checks what reaches the log file after alarm lines pass through the writer. The tests build
// lines from fixed December 2026 times, queue them, call Flush, and read the records back by
// device name and number through CPublicSet, so writer and store are tested together. Records are
// numbered from 1 for each device, and queued lines count as pending until a flush writes them.
// Some tests first fill the log through CMyAdoFile or hold it open, to reach the limits and the
// failure path.
SYSTEMTIME Time(int day, int hour, int minute) {
  SYSTEMTIME time = {};
  time.wYear = 2026;
  time.wMonth = 12;
  time.wDay = static_cast<WORD>(day);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  return time;
}

// Naming a snapshot also turns the fourth argument from 0 to 2, which the first test finds again
// as proce_type=2 in the stored text.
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
    // Loads the log before adding to it, so filling a second device keeps the records of the first
    // when the file is saved.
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
  // Has a device and a type but no date_time, so it never reaches the log: three lines queued, two
  // records counted.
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
  // The record is found under the name with its single quote, so the doubling must not spread to
  // the device name.
  EXPECT_EQ(CPublicSet::GetDbCount("o'neil", Path()), 1);
}

// Another program holding the log without sharing: it cannot be read while this lives.
class HeldLog {
 public:
  // Share mode 0 makes other opens of the file fail with a sharing violation, and OPEN_ALWAYS
  // creates the log if it does not exist yet.
  explicit HeldLog(const CString& path)
      : handle_(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr)) {}
  ~HeldLog() { Release(); }
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Release() {
    if (Held()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

TEST_F(AlarmLogWriterTest, LinesOfALogThatCannotBeReadWaitForTheNextFlushInTheirOrder) {
  const CString first = Line("cam1", Time(10, 12, 0));
  const CString second = Line("cam1", Time(10, 12, 1));
  writer_.Queue(first);
  HeldLog held(Path());
  ASSERT_TRUE(held.Held());
  // The log cannot be read, so the line stays pending, yet the flushing state is cleared so that a
  // later flush can run.
  writer_.Flush();
  EXPECT_EQ(writer_.Pending(), 1u);
  EXPECT_FALSE(writer_.IsFlushing());
  writer_.Queue(second);  // an alarm while the log was held
  held.Release();
  writer_.Flush();
  EXPECT_EQ(writer_.Pending(), 0u);
  ASSERT_EQ(CPublicSet::GetDbCount("cam1", Path()), 2);
  EXPECT_STREQ(CPublicSet::GetValueIndex("cam1", 1, Path()), first);
  EXPECT_STREQ(CPublicSet::GetValueIndex("cam1", 2, Path()), second);
}

// Beyond the bound the oldest lines go, and their device is told how many in one line of its
// own, ahead of what is written for it later.
TEST_F(AlarmLogWriterTest, BeyondTheBoundTheOldestLinesGoAndOneLineOfTheirDeviceSaysHowMany) {
  for (int i = 0; i < 3; ++i) writer_.Queue(Line("cam2", Time(9, 8, i)));
  for (size_t i = 0; i < CAlarmLogWriter::kMaxPending; ++i) {
    // One line a minute from 00:00, so the oldest cam1 line is 00:00 and the next 00:01. By the
    // end the three older cam2 lines have been pushed out.
    writer_.Queue(Line("cam1", Time(10, static_cast<int>(i / 60 % 24), static_cast<int>(i % 60))));
  }
  EXPECT_EQ(writer_.Pending(), static_cast<size_t>(CAlarmLogWriter::kMaxPending));
  writer_.Queue(Line("cam2", Time(11, 8, 0)));  // the oldest cam1 line goes now
  writer_.Flush();
  // The last Queue leaves kMaxPending - 1 lines of cam1, and the note about the dropped one brings
  // its records back to kMaxPending.
  EXPECT_EQ(CPublicSet::GetDbCount("cam1", Path()), static_cast<int>(CAlarmLogWriter::kMaxPending))
      << "the note, then the lines kept";
  const std::string oneDropped = "logDoc=" + std::string(CAlarmLogWriter::DroppedLinesText(1)) + ",";
  EXPECT_NE(std::string(CPublicSet::GetValueIndex("cam1", 1, Path())).find(oneDropped), std::string::npos);
  EXPECT_NE(std::string(CPublicSet::GetValueIndex("cam1", 2, Path())).find("date_time=2026-12-10 00:01:00,"),
            std::string::npos);
  ASSERT_EQ(CPublicSet::GetDbCount("cam2", Path()), 2);
  const std::string note = CPublicSet::GetValueIndex("cam2", 1, Path());
  EXPECT_NE(note.find("alarm_type=0,"), std::string::npos) << note;
  EXPECT_NE(note.find("logDoc=" + std::string(CAlarmLogWriter::DroppedLinesText(3)) + ","), std::string::npos) << note;
  EXPECT_NE(std::string(CPublicSet::GetValueIndex("cam2", 2, Path())).find("date_time=2026-12-11 08:00:00,"),
            std::string::npos);
}

// cam1 starts with 4000 records of December 1st and 6000 of December 10th at 12:00. The latter lie
// within an hour of the new 12:30 line and stay, so that line becomes number 6001.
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
  // With 9999 records cam2 is still below the limit when its line arrives, so it grows to 10000
  // and keeps its December 1st records.
  EXPECT_EQ(CPublicSet::GetDbCount("cam2", Path()), 10000);
  EXPECT_NE(std::string(CPublicSet::GetValueIndex("cam2", 1, Path())).find("2026-12-01"), std::string::npos);
}

}  // namespace
