// The record files byte for byte: writing, reading back, the shift, the 0D 0A line end, the
// length limits, numbering, and the rules that keep a file from losing records.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "RecordFiles.h"
#include "panelkit/records/CItemData.h"
#include "panelkit/records/CMyAdoFile.h"
#include "panelkit/records/CPublicSet.h"

namespace panelkit_test {
namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

using RecordFile = DataFolderTest;

// A record takes 532 bytes, 20 for the key and 512 for the value, and each byte is stored as
// itself minus 7. The last two value bytes are replaced by the line end. Key "1" stands before
// "cam1" although it was saved second, so the order in the file is not the order of saving.
TEST_F(RecordFile, WritesShiftedRecordsWithLineEndAfterACount) {
  ASSERT_EQ(CPublicSet::SaveToDb("cam1", "m_type=1,dev_alias=cam1,", Device().c_str()), 1);
  ASSERT_EQ(CPublicSet::SaveToDb("1", "a", Device().c_str()), 1);
  const std::string bytes = ReadFileBytes(Device());
  // Four count bytes and two records make 4 + 1064 = 1068.
  ASSERT_EQ(bytes.size(), 4u + 2 * 532);
  EXPECT_EQ(bytes, StoredFile({{"1", "a"}, {"cam1", "m_type=1,dev_alias=cam1,"}}));
  // Spot checks of the shift itself: 'c' - 7 = '\', padding 0 - 7 = F9, then 0D 0A.
  EXPECT_EQ(bytes.substr(4, 1), "*");                    // '1' (0x31) - 7 = 0x2A
  EXPECT_EQ(static_cast<unsigned char>(bytes[4 + 1]), 0xF9);
  // The second record starts at 4 + 532 = 536, so this is the 'c' of "cam1": 0x63 - 7 = 0x5C.
  EXPECT_EQ(bytes.substr(4 + 532 + 0, 1), "\\");
  EXPECT_EQ(bytes.substr(4 + 532 + 20 + 510, 2), "\r\n");

  char value[512] = {};
  ASSERT_EQ(CPublicSet::GetDataFromKey("cam1", value, Device().c_str()), 1);
  EXPECT_STREQ(value, "m_type=1,dev_alias=cam1,");
}

// Deleting everything from a file that does not exist yet creates it with a zero count and no
// records.
TEST_F(RecordFile, EmptyStoresAndFilesOfOddLength) {
  ASSERT_EQ(CPublicSet::DeleteAllData(Schedules().c_str()), 1);
  EXPECT_EQ(ReadFileBytes(Schedules()), std::string(4, '\0'));

  // A zero-length file and a file whose last record is cut off.
  WriteFileBytes(Device(), "");
  CMyAdoFile empty(locks_.get());
  // A zero-length file without even a count reads as an empty store, not as a failure.
  EXPECT_EQ(empty.ReadOutFile(Device().c_str(), nullptr, 0), 1);
  EXPECT_EQ(empty.GetLogCount(nullptr), 0);

  WriteFileBytes(Device(), StoredFile({{"a", "1,"}, {"b", "2,"}}) + std::string(100, 'x'));
  CMyAdoFile partial(locks_.get());
  // The 100 bytes after the second record are too few for a third, so two records are read.
  partial.ReadOutFile(Device().c_str(), nullptr, 0);
  EXPECT_EQ(partial.GetLogCount(nullptr), 2);
}

// A file that holds bytes that are no record (cut, overwritten, or no record file at all) is
// read for its whole records and never written again: nothing of it is lost by a later change.
TEST_F(RecordFile, ADamagedFileKeepsItsWholeRecordsReadableAndIsNeverRewritten) {
  std::string brokenLineEnd = StoredRecord("b", "2,");
  // Offset 531 is the record's last byte, the 0A of its line end.
  brokenLineEnd[20 + 511] = 'x';
  // A control character makes the key unacceptable although the record's length and line end are
  // right.
  const std::string controlKey = StoredRecord("b\x01", "2,");
  struct Case {
    const char* name;
    std::string path;
    std::string bytes;
    int whole;  // records still read
  } cases[] = {
      {"cut in its last record", Device(), StoredFile({{"a", "1,"}, {"b", "2,"}}).substr(0, 4 + 532 + 300), 1},
      {"cut in its count", Device(), std::string("\x02\x00", 2), 0},
      {"a record with its line end overwritten", Device(),
       StoredFile({{"a", "1,"}}, true, 3) + brokenLineEnd + StoredRecord("c", "3,"), 2},
      {"a record whose key is no text", Schedules(), StoredFile({{"a", "1,"}}, true, 2) + controlKey, 1},
      {"an empty key", Schedules(), StoredFile({{"", "1,"}, {"c", "3,"}}), 1},
      {"garbage", Path("device_param.db"), std::string(4 + 2 * 532, '\x5A'), 0},
      {"a cut alarm log", AlarmLog(), StoredFile({{"a;1", "1,"}, {"a;2", "2,"}}, false).substr(0, 900), 1},
  };
  // The counts follow from the 532-byte step. The first case keeps 4 + 532 + 300 bytes, one whole
  // record and a piece. In the third the bad record is passed over and reading goes on, so a and c
  // make 2. The cut log has 900 = 532 + 368 bytes, again one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteFileBytes(c.path, c.bytes));
    EXPECT_EQ(CMyAdoFile::CheckFile(locks_.get(), c.path.c_str()), CMyAdoFile::kFileDamaged);
    {
      CMyAdoFile store(locks_.get());
      // The result is 0 although whole records were read, so a caller must not take 0 to mean that
      // the store is empty. Outside the alarm log the filter does not narrow the read: c is
      // counted too.
      EXPECT_EQ(store.ReadOutFile(c.path.c_str(), "a", 0), 0);
      EXPECT_TRUE(store.IsDamaged());
      CStringArray values;
      store.GetAllValue(&values);
      EXPECT_EQ(values.GetSize(), c.whole);
      // Changes in memory are still accepted; the refusal comes only when the store is written.
      ASSERT_EQ(store.SaveFileData("new", "v,"), 1);
      EXPECT_EQ(store.SaveToFile(c.path.c_str()), 0);
    }
    EXPECT_EQ(CPublicSet::InsertDb("new", "v,", c.path.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(c.path), c.bytes);
    DeleteFileA(c.path.c_str());
  }
  EXPECT_FALSE(Exists(AlarmCache()));
}

// The four answers must stay distinct: a missing file may be created, but one that is merely
// unreadable for now still holds records that a new file would replace.
TEST_F(RecordFile, ACheckTellsMissingWholeAndUnreadableFilesApart) {
  EXPECT_EQ(CMyAdoFile::CheckFile(locks_.get(), Device().c_str()), CMyAdoFile::kFileMissing);
  // No bytes at all, a bare count of zero and a count with two records are all whole files.
  for (const std::string& bytes : {std::string(), std::string(4, '\0'), StoredFile({{"a", "1,"}, {"b", "2,"}})}) {
    WriteFileBytes(Device(), bytes);
    EXPECT_EQ(CMyAdoFile::CheckFile(locks_.get(), Device().c_str()), CMyAdoFile::kFileWhole) << bytes.size();
  }
  // The log has no count, and the check picks the layout by the path, so a single bare record is
  // whole here.
  WriteFileBytes(AlarmLog(), StoredFile({{"a;1", "1,"}}, false));
  EXPECT_EQ(CMyAdoFile::CheckFile(locks_.get(), AlarmLog().c_str()), CMyAdoFile::kFileWhole);
  EXPECT_FALSE(Exists(AlarmCache())) << "a check parks nothing";
  HANDLE held = CreateFileA(Device().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(CMyAdoFile::CheckFile(locks_.get(), Device().c_str()), CMyAdoFile::kFileUnreadable);
  CloseHandle(held);
}

TEST_F(RecordFile, LongStoredValueReadsBackWithTheLineEndBytesDecoded) {
  const std::string long_value(512, 'v');
  // The count says 0 while one record follows: the reader goes by the bytes present and not by the
  // count.
  std::string file = std::string(4, '\0') + StoredRecord("k", long_value);  // 0D 0A at 510, 511
  WriteFileBytes(Device(), file);
  CMyAdoFile store(locks_.get());
  store.ReadOutFile(Device().c_str(), nullptr, 0);
  char out[512];
  ASSERT_EQ(store.GetFileData("k", out), 1);
  const std::string read = out;
  ASSERT_EQ(read.size(), 511u) << "a copy out is bounded and terminated";
  EXPECT_EQ(read.substr(0, 510), long_value.substr(0, 510));
  // Reading adds 7 to the line end as to any other byte, so 0D comes back as 0x14 at place 510.
  // The 0A at 511 gives way to the terminator of the 512-byte buffer.
  EXPECT_EQ(static_cast<unsigned char>(read[510]), 0x0D + 7);
}

// The limits leave room for a terminator: 19 characters in the 20-byte key, and 509 in the 510
// value bytes before the line end.
TEST_F(RecordFile, SaveFileDataRefusesWhatItCouldNotStoreWhole) {
  CMyAdoFile store(locks_.get());
  const std::string key19(19, 'k'), value509(509, 'v');
  EXPECT_EQ(store.SaveFileData(key19.c_str(), value509.c_str()), 1);
  EXPECT_EQ(store.SaveFileData((key19 + "k").c_str(), "x"), 0) << "20-byte keys would collide";
  EXPECT_EQ(store.SaveFileData("k", (value509 + "v").c_str()), 0);
  EXPECT_EQ(store.SaveFileData("", "x"), 0);
  // More than 10 stored bytes equal to the shift (memory byte 0x0E) is a record the writer
  // would leave out of the file: refused at once instead of vanishing later.
  EXPECT_EQ(store.SaveFileData("k", std::string(11, '\x0E').c_str()), 0);
  // 0x0E - 7 = 7, the shift itself. Ten such bytes are still allowed, eleven are not, and the same
  // limit holds for the key below.
  EXPECT_EQ(store.SaveFileData("k", std::string(10, '\x0E').c_str()), 1);
  EXPECT_EQ(store.SaveFileData(std::string(11, '\x0E').c_str(), "x"), 0);
  // Only the 19-letter key and "k" are in the store; the refused calls left nothing behind.
  EXPECT_EQ(store.GetLogCount(nullptr), 2);
}

// The highest number of cam1 is 5, so the new record becomes cam1;6 and the gap at 3 stays.
// cam10;9 must not count for cam1 just because the names start alike, and cam1;x has no number to
// count.
TEST_F(RecordFile, NumberingUsesTheHighestNumberSoGapsNeverOverwrite) {
  WriteFileBytes(Schedules(), StoredFile({{"cam1;1", "a,"}, {"cam1;2", "b,"}, {"cam1;5", "e,"},
                                          {"cam10;9", "x,"}, {"cam1;x", "y,"}}));
  EXPECT_EQ(CPublicSet::GetDbCount("cam1", Schedules().c_str()), 5);
  ASSERT_EQ(CPublicSet::InsertDb("cam1", "new,", Schedules().c_str()), 1);
  EXPECT_STREQ(CPublicSet::GetValueIndex("cam1", 6, Schedules().c_str()), "new,");
  EXPECT_STREQ(CPublicSet::GetValueIndex("cam1", 5, Schedules().c_str()), "e,");
  EXPECT_EQ(CPublicSet::GetValueIndex("cam1", 3, Schedules().c_str()), nullptr);
  // With a null name the records themselves are counted: the five seeded ones and the new one.
  EXPECT_EQ(CPublicSet::GetDbCount(nullptr, Schedules().c_str()), 6);

  // Three SaveLog calls on an empty store number 1, 2, 3.
  CMyAdoFile store(locks_.get());
  for (int i = 0; i < 3; ++i) ASSERT_EQ(store.SaveLog("cam2", "v,"), 1);
  EXPECT_NE(store.GetLogValue("cam2", 3), nullptr);
  EXPECT_EQ(store.GetLogCount("cam2"), 3);
}

// One record stands under a count of 77, so a rewrite would store 1 there and the byte comparison
// at the end would fail.
TEST_F(RecordFile, ReadsThatChangeNothingLeaveTheFileAlone) {
  // The stored count is deliberately wrong: any rewrite would correct it.
  const std::string file = StoredFile({{"cam1", "ip_domain=10.0.0.1,"}}, true, 77);
  WriteFileBytes(Device(), file);
  char out[512];
  CStringArray values;
  CMapStringToOb records;
  EXPECT_EQ(CPublicSet::GetDataFromKey("cam1", out, Device().c_str()), 1);
  // The key "cam1" has no number part, so it does not count as a numbered record of cam1.
  EXPECT_EQ(CPublicSet::GetDbCount("cam1", Device().c_str()), 0);
  EXPECT_EQ(CPublicSet::CheckHostAddr("10.0.0.1", Device().c_str()), 1);
  EXPECT_EQ(CPublicSet::GetAllValue(&values, Device().c_str(), nullptr), 1);
  EXPECT_EQ(CPublicSet::GetAllValue(&records, Device().c_str(), nullptr, 0), 1);
  // Deleting a record that does not exist succeeds without a write.
  EXPECT_EQ(CPublicSet::DelValueIndex("nobody", Device().c_str(), 0), 1);
  EXPECT_EQ(CPublicSet::UpdateSetValue("cam1", "port", "80", Device().c_str(), 0), 1);
  EXPECT_EQ(ReadFileBytes(Device()), file);
  CMyAdoFile::FreeMapRecords(&records);
}

TEST_F(RecordFile, AFileReadCutShortIsNeverWrittenBack) {
  std::vector<Record> many;
  // The loop runs to kMaxRecords inclusive and so makes one record more than a store takes in.
  // Writing back what was read would drop the rest, so the read returns 0 and every save after it
  // is refused.
  for (int i = 0; i <= CMyAdoFile::kMaxRecords; ++i) many.push_back({"k" + std::to_string(i), "v,"});
  const std::string file = StoredFile(many);
  WriteFileBytes(Device(), file);
  EXPECT_EQ(CPublicSet::SaveToDb("new", "v,", Device().c_str()), 0);
  CMyAdoFile store(locks_.get());
  EXPECT_EQ(store.ReadOutFile(Device().c_str(), nullptr, 0), 0);
  EXPECT_EQ(store.SaveToFile(Device().c_str()), 0);
  EXPECT_EQ(ReadFileBytes(Device()), file);
}

TEST_F(RecordFile, AFileThatCouldNotBeOpenedIsNeverReplaced) {
  const std::string file = StoredFile({{"cam1", "m_type=1,"}, {"cam2", "m_type=2,"}});
  WriteFileBytes(Device(), file);
  CMyAdoFile store(locks_.get());
  {
    // Another program holds the file shut for a moment while this store reads.
    HANDLE held = CreateFileA(Device().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(store.ReadOutFile(Device().c_str(), nullptr, 0), 0);
    CloseHandle(held);
  }
  // The other handle is closed by now and the file could be written, so the refusal rests on the
  // failed read the store remembers. Its empty memory would otherwise replace both records.
  EXPECT_EQ(store.SaveToFile(Device().c_str()), 0);
  EXPECT_EQ(ReadFileBytes(Device()), file);

  // A file that is not there yet is simply a new, empty one.
  CMyAdoFile fresh(locks_.get());
  EXPECT_EQ(fresh.ReadOutFile(Schedules().c_str(), nullptr, 0), 1);
}

// Each map gets records of its own: the save between the two reads changes the file and the second
// map, while the first still says "1,". The caller has to free them.
TEST_F(RecordFile, HandedOutRecordsAreTheCallersCopies) {
  WriteFileBytes(Device(), StoredFile({{"a", "1,"}, {"b", "2,"}}));
  CMapStringToOb first, second;
  ASSERT_EQ(CPublicSet::GetAllValue(&first, Device().c_str(), nullptr, 0), 1);
  ASSERT_EQ(CPublicSet::SaveToDb("a", "changed,", Device().c_str()), 1);
  ASSERT_EQ(CPublicSet::GetAllValue(&second, Device().c_str(), nullptr, 0), 1);
  EXPECT_STREQ(CMyAdoFile::GetDataFromMap(&first, "a", 0), "1,") << "a later read must not overwrite";
  EXPECT_STREQ(CMyAdoFile::GetDataFromMap(&second, "a", 0), "changed,");

  // Moving the records out empties the file; writing the caller's map back restores it.
  CMapStringToOb moved;
  // The last argument 1 takes the records out of the file, which is rewritten with a count of
  // zero; from here on the map holds the only copy.
  ASSERT_EQ(CPublicSet::GetAllValue(&moved, Device().c_str(), nullptr, 1), 1);
  EXPECT_EQ(ReadFileBytes(Device()), StoredFile({}));
  CMyAdoFile::DelItemSaveMap(&moved, "b", 0);
  CMyAdoFile store(locks_.get());
  // Saving from a map uses up its records and leaves it empty, so moved needs no FreeMapRecords,
  // unlike first and second.
  ASSERT_EQ(store.SaveToFile(Device().c_str(), &moved), 1);
  EXPECT_TRUE(moved.IsEmpty());
  EXPECT_EQ(ReadFileBytes(Device()), StoredFile({{"a", "changed,"}}));
  CMyAdoFile::FreeMapRecords(&first);
  CMyAdoFile::FreeMapRecords(&second);
}

}  // namespace
}  // namespace panelkit_test
