/*
 * Checks the layout and limits of the fixed-size relay records in memory, without sockets.
 * Register and data records are built and then compared at literal offsets, so a field that moves
 * is noticed. Setup records go the other way: they are written by hand here and the parser has to
 * accept or refuse them. The last test covers the byte search, which is bounded by a count and not
 * by a NUL.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ByteSearch.h"
#include "RelayRecord.h"

using namespace ferrylink;

namespace {

std::string Text(size_t length) { return std::string(length, 'x'); }

// Starts from a zeroed record, so a group shorter than its field is terminated in any case. The
// group may take 32 bytes, from offset 1 up to the port at 33; groupBytes must not exceed the
// array behind group.
RelayRecord SetupRecord(const char* group, size_t groupBytes, uint32_t port) {
  RelayRecord record{};
  std::memcpy(record.bytes + 1, group, groupBytes);
  WriteU32(record.bytes + 33, port);
  WriteU32(record.bytes + 1008, 40);
  return record;
}

}  // namespace

TEST(FerrylinkRecord, RegisterRecordRefusesTextsThatDoNotFit) {
  struct Case {
    const char* name;
    std::string device, user, password;
    bool built;
  } cases[] = {
      {"all short", "cam-7", "admin", "pw", true},
      {"30 bytes fill a field", Text(30), Text(30), Text(30), true},
      {"31-byte device address", Text(31), "admin", "pw", false},
      {"31-byte user", "cam", Text(31), "pw", false},
      {"31-byte password", "cam", "admin", Text(31), false},
  };
  for (const Case& c : cases) {
    RelayRecord record;
    EXPECT_EQ(BuildRegisterRecord(record, c.device.c_str(), c.user.c_str(), c.password.c_str(), 80),
              c.built)
        << c.name;
  }
  RelayRecord record;
  EXPECT_FALSE(BuildRegisterRecord(record, nullptr, "admin", "pw", 80));
  EXPECT_FALSE(BuildRegisterRecord(record, "cam", "admin", nullptr, 80));
}

TEST(FerrylinkRecord, ThirtyByteTextsAreNotCutAndNeighboursStayApart) {
  RelayRecord record;
  ASSERT_TRUE(BuildRegisterRecord(record, Text(30).c_str(), std::string(30, 'u').c_str(),
                                  std::string(30, 'p').c_str(), 0x01020304));
  // The three texts start at 2, 32 and 62 with 30 bytes each. A full text leaves no room for a NUL
  // and touches the next field, which is why 31 bytes are refused.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record.bytes) + 2, 30), Text(30));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record.bytes) + 32, 30), std::string(30, 'u'));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record.bytes) + 62, 30), std::string(30, 'p'));
  EXPECT_EQ(record.bytes[92], 0);
  EXPECT_EQ(record.bytes[93], 0x04);
  EXPECT_EQ(record.bytes[96], 0x01);
}

TEST(FerrylinkRecord, DataRecordPutsEveryFieldAtItsOffset) {
  const std::string chunk(992, 'c');
  RelayRecord record;
  BuildDataRecord(record, reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size(), true,
                  0x00ABCDEF);
  EXPECT_EQ(record.bytes[0], 0x31);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record.bytes) + 1, 992), chunk);
  // The chunk fills bytes 1 to 992, so 993 to 995 are padding in front of the number at 996 and
  // have to be zero.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record.bytes) + 993, 3), std::string(3, '\0'));
  EXPECT_EQ(ReadU32(record.bytes + 996), 1u);
  EXPECT_EQ(ReadU32(record.bytes + 1000), 0x00ABCDEFu);
  EXPECT_EQ(ReadU32(record.bytes + 1004), 992u);
  EXPECT_EQ(ReadU32(record.bytes + 1008), 0u);
  EXPECT_EQ(record.bytes[997], 0) << "little-endian";
}

TEST(FerrylinkRecord, SetupRecordIsCheckedBeforeUse) {
  // Exactly 32 characters; the array's own NUL is the 33rd byte and is not copied, so the group
  // runs right up to the port field.
  const char unterminated[33] = "239.255.255.250.239.255.255.2501";
  struct Case {
    const char* name;
    RelayRecord record;
    bool accepted;
  } cases[] = {
      {"multicast group", SetupRecord("239.1.2.3", 10, 5000), true},
      {"lowest multicast address", SetupRecord("224.0.0.1", 10, 1), true},
      {"highest port", SetupRecord("239.255.255.255", 16, 65535), true},
      {"unicast address", SetupRecord("192.168.1.10", 13, 5000), false},
      {"above the multicast range", SetupRecord("240.0.0.1", 10, 5000), false},
      {"not an address", SetupRecord("relay-group", 12, 5000), false},
      {"empty group", SetupRecord("", 1, 5000), false},
      {"group without terminator in 32 bytes", SetupRecord(unterminated, 32, 5000), false},
      {"port 0", SetupRecord("239.1.2.3", 10, 0), false},
      {"port above 65535", SetupRecord("239.1.2.3", 10, 65536), false},
  };
  for (const Case& c : cases) {
    LiveStreamGroup group;
    EXPECT_EQ(ParseSetupRecord(c.record, group), c.accepted) << c.name;
  }
  LiveStreamGroup group;
  ASSERT_TRUE(ParseSetupRecord(SetupRecord("239.1.2.3", 10, 5000), group));
  EXPECT_EQ(group.address, "239.1.2.3");
  EXPECT_EQ(group.port, 5000);
}

TEST(FerrylinkRecord, TextSearchStaysWithinTheByteCount) {
  const char bytes[] = "HTTP/1.1 200\0Content-Type: application/octet-stream";
  // Leaves out the array's closing NUL. With one byte less, the final "m" lies beyond the count
  // and the match has to fail although the letter is there in memory.
  const size_t all = sizeof bytes - 1;
  EXPECT_TRUE(ContainsText(bytes, all, "octet-stream")) << "a NUL byte does not end the search";
  EXPECT_FALSE(ContainsText(bytes, all - 1, "octet-stream")) << "no byte past the count is read";
  EXPECT_FALSE(ContainsText(bytes, 0, "H"));
  EXPECT_TRUE(ContainsText(bytes, 1, "H"));
}
