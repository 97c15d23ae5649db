// Device and record queries answered from the record store on drive M: of the test prefix.
#include <gtest/gtest.h>

#include <cstring>

#include "PlaybackClient.h"
#include "RecordFixtures.h"
#include "StoreFiles.h"
#include "support/HostProcess.h"

using namespace replaydock_test;

namespace {

// Each test fills the store before it starts its HostProcess, then logs in through a Session and
// compares the answers with the files it wrote.
class StoreQueryTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearStore(); }

  std::vector<RecordFileEntry> Query(Session& session, const RecordQuery& query,
                                     PlaybackPacketHeader* reply) {
    std::vector<RecordFileEntry> files;
    std::string entries;
    if (!session.client.SendRequest(PB_CMD_RECORD_QUERY, 0, 0, Bytes(&query, sizeof(query))) ||
        !session.client.ReadReply(reply, &entries)) {
      // A lost reply is recorded as a failure here, so a test that expects an empty list can't
      // pass by mistake.
      ADD_FAILURE() << "no reply";
      return files;
    }
    files.resize(entries.size() / sizeof(RecordFileEntry));
    // An empty vector may give a null data pointer, which memcpy must not get even for zero bytes.
    if (!files.empty()) std::memcpy(files.data(), entries.data(), entries.size());
    return files;
  }
};

}  // namespace

TEST_F(StoreQueryTest, DeviceListNamesEachDeviceFolderOnce) {
  // The same device has a folder under two days, yet the reply must hold exactly one entry.
  ASSERT_TRUE(WriteStoreFile("2012_05_09\\10.0.0.5-80-1\\N1_080000_090000.264", "x"));
  ASSERT_TRUE(WriteStoreFile("2012_05_10\\10.0.0.5-80-1\\N1_080000_090000.264", "x"));
  HostProcess host(AccountFlags());
  ASSERT_TRUE(host.Ready());
  Session session(host.Port());
  ASSERT_EQ(session.status, PB_OK);
  ASSERT_TRUE(session.client.SendRequest(PB_CMD_DEVICE_LIST, 0, 0));
  PlaybackPacketHeader reply{};
  std::string entries;
  ASSERT_TRUE(session.client.ReadReply(&reply, &entries));
  EXPECT_EQ(reply.argument, uint32_t(PB_OK));
  ASSERT_EQ(entries.size(), sizeof(PlaybackDeviceEntry));
  PlaybackDeviceEntry entry;
  std::memcpy(&entry, entries.data(), sizeof(entry));
  EXPECT_STREQ(entry.name, "10.0.0.5:80-C1");
}

TEST_F(StoreQueryTest, RecordQueriesListTheTypeAndWindowInTimeOrder) {
  const std::string day = "2012_05_09\\10.0.0.5-80-1\\";
  ASSERT_TRUE(WriteStoreFile(day + "N1_100000_110000.264", std::string(300, 'a')));
  ASSERT_TRUE(WriteStoreFile(day + "later\\A1_080000_090000.avi", "b"));
  ASSERT_TRUE(WriteStoreFile(day + "N1_060000_070000.264", "c"));
  ASSERT_TRUE(WriteStoreFile(day + "N_080000_090000.264", "not of the grammar"));
  HostProcess host(AccountFlags());
  ASSERT_TRUE(host.Ready());
  Session session(host.Port());
  ASSERT_EQ(session.status, PB_OK);

  PlaybackPacketHeader reply{};
  // The window opens at 25201, one second after the 06:00-07:00 file ends at 25200, so only the
  // 08:00 and 10:00 recordings are left.
  auto all = Query(session, MakeQuery("10.0.0.5:80-C1", 2012, 5, 9, 7 * 3600 + 1, 12 * 3600), &reply);
  EXPECT_EQ(reply.argument, uint32_t(PB_OK));
  ASSERT_EQ(all.size(), 2u);
  // The 10:00 file was written first and the alarm file lies in a subfolder; the order comes from
  // the start time in the name.
  EXPECT_EQ(std::string(all[0].path), StorePath(day + "later\\A1_080000_090000.avi"));
  EXPECT_EQ(all[0].recordType, uint32_t(PB_RECORD_ALARM));
  EXPECT_EQ(std::string(all[1].path), StorePath(day + "N1_100000_110000.264"));
  EXPECT_EQ(all[1].size, 300u);
  // The written time is taken from the file itself, not from the 2012 in its folder name.
  EXPECT_GE(all[1].written.year, 2020u);

  // Type 1 drops the alarm file, and the whole-day window brings the 06:00 file back, which gives
  // two again.
  auto normal = Query(session, MakeQuery("10.0.0.5:80-C1", 2012, 5, 9, 0, 86400, 1), &reply);
  ASSERT_EQ(normal.size(), 2u);
  EXPECT_EQ(normal[0].recordType, uint32_t(PB_RECORD_NORMAL));

  // Names and dates outside the grammar find nothing.
  for (const char* device : {"10.0.0.5:80-C1x", "..:80-C1", "10.0.0.5\\..:80-C1", "10.0.0.5"}) {
    EXPECT_TRUE(Query(session, MakeQuery(device, 2012, 5, 9, 0, 86400), &reply).empty()) << device;
    EXPECT_EQ(reply.argument, uint32_t(PB_OK)) << device;
  }
  // Month 13 is handled like an unknown device: the list is empty.
  EXPECT_TRUE(Query(session, MakeQuery("10.0.0.5:80-C1", 2012, 13, 9, 0, 86400), &reply).empty());

  // An empty name without a host callback is refused; the length stays.
  Query(session, MakeQuery("", 2012, 5, 9, 0, 86400), &reply);
  EXPECT_EQ(reply.argument, uint32_t(PB_ERR_BAD_ARG));
  EXPECT_EQ(reply.length, sizeof(RecordQuery));
}
