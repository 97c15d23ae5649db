// The alarm log: reads park the other records in the work file without touching the log, a
// write replaces the log in one move with the parked records first, and nothing is dropped.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "RecordFiles.h"
#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/CPublicSet.h"

namespace panelkit_test {
namespace {

using testing_support::ReadFileBytes;
using testing_support::WaitUntil;
using testing_support::WriteFileBytes;

// Each test seeds the alarm log, runs a CMyAdoFile store or the static CPublicSet calls over it,
// and compares the whole file with an expected image, so a lost, reordered or misnumbered record
// shows at once. The store reads, changes memory and then writes, and the records parked by the
// read come back into the log only through that write. The false given to StoredFile leaves out
// the four count bytes other record files start with, so the log is bare 532-byte records.
class AlarmLogFile : public DataFolderTest {
 protected:
  void WriteLog(const std::vector<Record>& records) {
    WriteFileBytes(AlarmLog(), StoredFile(records, false));
  }
  std::string Log() { return ReadFileBytes(AlarmLog()); }
};

// The filter cam1 keeps cam1;1 and cam1;2 in memory and parks cam2;1. The write puts the parked
// record first, so cam2;1 moves from second place to the front while the cam1 records keep their
// order.
TEST_F(AlarmLogFile, ReadParksOtherDevicesAndWriteAppendsTheFiltersRecordsAfterThem) {
  WriteLog({{"cam1;1", "a,"}, {"cam2;1", "b,"}, {"cam1;2", "c,"}});
  const std::string before = Log();
  {
    CMyAdoFile store(locks_.get());
    ASSERT_EQ(store.ReadOutFile(AlarmLog().c_str(), "cam1", 0), 1);
    EXPECT_EQ(Log(), before) << "a read leaves the log in place";
    EXPECT_EQ(ReadFileBytes(AlarmCache()), StoredRecord("cam2;1", "b,"));
    EXPECT_STREQ(store.GetLogValue("cam1", 2), "c,");
    EXPECT_EQ(store.GetLogValue("cam2", 1), nullptr);
    ASSERT_EQ(store.SaveToFile(AlarmLog().c_str()), 1);
  }
  EXPECT_EQ(Log(), StoredFile({{"cam2;1", "b,"}, {"cam1;1", "a,"}, {"cam1;2", "c,"}}, false));
  // A finished write leaves neither the work file nor the .new file behind; a leftover work file
  // would hold cam2;1 a second time.
  EXPECT_FALSE(Exists(AlarmCache()));
  EXPECT_FALSE(Exists(AlarmLog() + ".new"));
}

// The read parks cam2;1 as a copy, so ending the store without a write may drop the work file: the
// log still holds both records.
TEST_F(AlarmLogFile, AStoreThatNeverWritesLeavesTheLogWhole) {
  WriteLog({{"cam1;1", "a,"}, {"cam2;1", "b,"}});
  const std::string before = Log();
  {
    CMyAdoFile store(locks_.get());
    store.ReadOutFile(AlarmLog().c_str(), "cam1", 0);
  }
  EXPECT_EQ(Log(), before);
  EXPECT_FALSE(Exists(AlarmCache()));
  // Writing an empty store that never read the log keeps it as it is.
  ASSERT_EQ(CPublicSet::DeleteAllData(AlarmLog().c_str()), 1);
  EXPECT_EQ(Log(), before);
}

// New numbers follow from the records read. After a failed read, "c," could be numbered cam1;1
// again and the write would lose what was not read, so the save must fail.
TEST_F(AlarmLogFile, ALogThatCouldNotBeReadIsNeverWrittenWithNumbersGuessedWithoutIt) {
  WriteLog({{"cam1;1", "a,"}, {"cam1;2", "b,"}});
  const std::string before = Log();

  // The work file cannot be made: a folder stands in its place.
  ASSERT_TRUE(CreateDirectoryA(AlarmCache().c_str(), nullptr));
  EXPECT_EQ(CPublicSet::InsertDb("cam1", "c,", AlarmLog().c_str()), 0);
  EXPECT_EQ(Log(), before);
  ASSERT_TRUE(RemoveDirectoryA(AlarmCache().c_str()));

  // Another program holds the log shut for a moment while this store reads.
  CMyAdoFile store(locks_.get());
  {
    // Share mode 0 refuses every other open of the log until CloseHandle, which makes the read
    // fail without changing a byte.
    HANDLE held = CreateFileA(AlarmLog().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(store.ReadOutFile(AlarmLog().c_str(), "cam1", 0), 0);
    CloseHandle(held);
  }
  // The log is free again by now, so only the failed read that the store remembers can make the
  // save return 0.
  store.SaveLog("cam1", "c,");
  EXPECT_EQ(store.SaveToFile(AlarmLog().c_str()), 0);
  EXPECT_EQ(Log(), before);

  // Once the log can be read again the next record gets the next number.
  EXPECT_EQ(CPublicSet::InsertDb("cam1", "c,", AlarmLog().c_str()), 1);
  EXPECT_EQ(Log(), StoredFile({{"cam1;1", "a,"}, {"cam1;2", "b,"}, {"cam1;3", "c,"}}, false));
}

// The key comes from the dev_alias field of each text, and the list is taken from its end: with
// cam1;2 the highest, "second" becomes cam1;3 and "first" cam1;4.
TEST_F(AlarmLogFile, InsertDbMapNumbersAfterTheExistingRecordsLastTextFirst) {
  WriteLog({{"cam1;1", "dev_alias=cam1,n=1,"}, {"cam1;2", "dev_alias=cam1,n=2,"}});
  CStringArray lines;
  lines.Add("dev_alias=cam1,n=first,");
  lines.Add("dev_alias=cam1,n=second,");
  ASSERT_EQ(CPublicSet::InsertDbMap(&lines, AlarmLog().c_str()), 1);
  EXPECT_EQ(Log(), StoredFile({{"cam1;1", "dev_alias=cam1,n=1,"},
                               {"cam1;2", "dev_alias=cam1,n=2,"},
                               {"cam1;3", "dev_alias=cam1,n=second,"},
                               {"cam1;4", "dev_alias=cam1,n=first,"}},
                              false));
  EXPECT_EQ(CPublicSet::GetDbCount("cam1", AlarmLog().c_str()), 4);

  // The batch is not all or nothing: one text without dev_alias makes the result 0, yet the other
  // is stored. Repeating the whole batch after a 0 would add the ok record again.
  CStringArray unusable;
  unusable.Add("no alias here,");
  unusable.Add("dev_alias=ok,");
  EXPECT_EQ(CPublicSet::InsertDbMap(&unusable, AlarmLog().c_str()), 0);
  EXPECT_EQ(CPublicSet::GetDbCount("ok", AlarmLog().c_str()), 1) << "the usable text still goes in";
}

// All records match the filter here, so the two above the limit are parked for lack of room and
// not because of their key.
TEST_F(AlarmLogFile, RecordsBeyondTheKeptLimitAreParkedNotDropped) {
  std::vector<Record> many;
  for (int i = 1; i <= CMyAdoFile::kMaxAlarmRecordsInMemory + 2; ++i) {
    many.push_back({"c;" + std::to_string(i), "dev_alias=c,"});
  }
  WriteLog(many);
  CMyAdoFile store(locks_.get());
  ASSERT_EQ(store.ReadOutFile(AlarmLog().c_str(), "c", 0), 1);
  CStringArray values;
  store.GetAllValue(&values);
  EXPECT_EQ(values.GetSize(), CMyAdoFile::kMaxAlarmRecordsInMemory);
  // Parked records still count for numbering; without them the next record of c would get a number
  // already in the log.
  EXPECT_EQ(store.GetLogCount("c"), CMyAdoFile::kMaxAlarmRecordsInMemory + 2);
  ASSERT_EQ(store.SaveToFile(AlarmLog().c_str()), 1);
  EXPECT_EQ(Log().size(), many.size() * 532);
}

// The last argument 1 moves the matching records out: they go to the caller's map and the log is
// rewritten with the rest, here cam2;1.
TEST_F(AlarmLogFile, MovingADevicesRecordsOutRemovesThemFromTheLogOnly) {
  WriteLog({{"cam1;1", "a,"}, {"cam2;1", "b,"}, {"cam1;2", "c,"}});
  CMapStringToOb moved;
  ASSERT_EQ(CPublicSet::GetAllValue(&moved, AlarmLog().c_str(), "cam1", 1), 1);
  EXPECT_EQ(moved.GetCount(), 2);
  EXPECT_EQ(Log(), StoredFile({{"cam2;1", "b,"}}, false));
  CMyAdoFile::FreeMapRecords(&moved);
}

// The lock taken by the read stays with the store until its write. Were the other thread let in
// between, one of the two writes would replace the log without the other's record.
TEST_F(AlarmLogFile, AStoreWithParkedRecordsKeepsOtherReadersOutUntilItWrites) {
  WriteLog({{"cam1;1", "a,"}, {"cam2;1", "b,"}});
  CMyAdoFile first(locks_.get());
  ASSERT_EQ(first.ReadOutFile(AlarmLog().c_str(), "cam1", 0), 1);
  ASSERT_EQ(first.SaveFileData("cam1;2", "new,"), 1);

  bool otherDone = false;
  std::thread other([&] {
    CStringArray lines;
    lines.Add("dev_alias=cam2,late,");
    CPublicSet::InsertDbMap(&lines, AlarmLog().c_str());
    otherDone = true;
  });
  EXPECT_FALSE(WaitUntil([&] { return otherDone; }, std::chrono::milliseconds(300)));
  ASSERT_EQ(first.SaveToFile(AlarmLog().c_str()), 1);
  other.join();
  // The late record is numbered cam2;2 because its thread read the log only after the first write,
  // which had put cam2;1 back.
  EXPECT_EQ(Log(), StoredFile({{"cam2;1", "b,"}, {"cam1;1", "a,"}, {"cam1;2", "new,"},
                               {"cam2;2", "dev_alias=cam2,late,"}},
                              false));
}

}  // namespace
}  // namespace panelkit_test
