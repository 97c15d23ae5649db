#pragma once
// Test support: a data folder of its own with "\Msg_db\" and the client's lock set, and the
// stored bytes of records written out by hand (independently of the library's encoder).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "panelkit/records/DB_HMUTEX.h"
#include "support/TempDir.h"

namespace panelkit_test {

using Record = std::pair<std::string, std::string>;  // key, value

// 532 stored bytes: key and value padded with NUL to 20 and 512 bytes, each byte minus 7;
// with lineEnd, value bytes 510 and 511 are 0D 0A.
std::string StoredRecord(const std::string& key, const std::string& value, bool lineEnd = true);
// A record file: the int32 count (unless it is the alarm log) and the records.
std::string StoredFile(const std::vector<Record>& records, bool withCount = true, int count = -1);

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const char* file) const;  // <folder>\Msg_db\<file>
  std::string Device() const { return Path("device.db"); }
  std::string Schedules() const { return Path("sch_Record.db"); }
  std::string AlarmLog() const { return Path("AlarmLog.db"); }
  std::string AlarmCache() const { return Path("AlarmCache.db"); }
  std::string Folder() const { return folder_; }

  testing_support::TempDir dir_;
  std::string folder_;
  std::unique_ptr<DB_HMUTEX> locks_;
};

bool Exists(const std::string& path);

}  // namespace panelkit_test
