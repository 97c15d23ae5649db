/*
 * Builds record-file bytes by hand and gives each test on the fixture its own data folder and lock
 * set. StoredFile joins StoredRecord's fixed-size blocks behind an optional count, while SetUp and
 * TearDown install and withdraw the static lock pointer.
 */
#include "RecordFiles.h"

#include <windows.h>

#include "panelkit/records/CPublicSet.h"

namespace panelkit_test {

std::string StoredRecord(const std::string& key, const std::string& value, bool lineEnd) {
  std::string bytes = key;
  bytes.resize(20, '\0');
  std::string v = value;
  v.resize(512, '\0');
  bytes += v;
  // The shift covers the padding too: 'A' (0x41) becomes 0x3A and NUL becomes 0xF9.
  for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) - 7);
  // Written after the shift, so both bytes stay raw; they replace the value's last two, at offsets
  // 530 and 531.
  if (lineEnd) {
    bytes[20 + 510] = 0x0D;
    bytes[20 + 511] = 0x0A;
  }
  return bytes;
}

std::string StoredFile(const std::vector<Record>& records, bool withCount, int count) {
  std::string bytes;
  if (withCount) {
    const auto n = static_cast<unsigned>(count < 0 ? records.size() : count);
    bytes += std::string{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                         static_cast<char>(n >> 24)};
  }
  for (const Record& r : records) bytes += StoredRecord(r.first, r.second);
  return bytes;
}

void DataFolderTest::SetUp() {
  folder_ = dir_.Path().substr(0, dir_.Path().size() - 1);
  ASSERT_TRUE(CreateDirectoryA((folder_ + "\\Msg_db").c_str(), nullptr));
  CPublicSet::Init(folder_.c_str());
  locks_ = std::make_unique<DB_HMUTEX>();
  CPublicSet::m_pdbMutex = locks_.get();
}

void DataFolderTest::TearDown() {
  // Cleared first, so the static pointer never refers to a destroyed lock set.
  CPublicSet::m_pdbMutex = nullptr;
  locks_.reset();
}

std::string DataFolderTest::Path(const char* file) const { return folder_ + "\\Msg_db\\" + file; }

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace panelkit_test
