/*
 * Checks the program's small pure functions, with no window, server or connection. Most tests feed
 * a table of inputs or a filled structure to one function and compare the result with fixed
 * values. The cases sit at the edges: ends of ranges, texts too long for their field, fields with
 * no terminator and sizes near zero or the 32-bit limit. SpeedLevelTest differs in that one object
 * carries its level through the whole sequence, so its lines depend on their order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "QueryBytes.h"
#include "logic/DownloadSize.h"
#include "logic/RecordQueryForm.h"
#include "logic/SpeedLevel.h"
#include "logic/WebAddress.h"
#include "net/LocalAddresses.h"

// The code returned depends on the direction as well as the level: level -1 gives 0 when Slower
// reaches it but -3 when Faster does, and level 0 gives 0 from above but -1 from below.
TEST(SpeedLevelTest, StepsGiveTheirRateCodesAndStopAtTheEnds) {
  SpeedLevel speed;
  EXPECT_EQ(speed.Faster(), 3);
  EXPECT_EQ(speed.Faster(), 7);
  EXPECT_EQ(speed.Faster(), 15);
  EXPECT_FALSE(speed.CanGoFaster());
  EXPECT_EQ(speed.Faster(), 15);  // held at the top
  EXPECT_EQ(speed.Slower(), 7);
  EXPECT_EQ(speed.Slower(), 3);
  EXPECT_EQ(speed.Slower(), 0);   // level 0 from above
  EXPECT_EQ(speed.Slower(), 0);   // level -1
  EXPECT_EQ(speed.Faster(), -1);  // level 0 from below
  EXPECT_EQ(speed.Level(), 0);
  speed.Slower();
  speed.Slower();
  EXPECT_EQ(speed.Faster(), -3);  // level -1
  speed.Slower();
  speed.Slower();
  EXPECT_EQ(speed.Level(), -3);
  EXPECT_FALSE(speed.CanGoSlower());
  // The level is already -3, the lowest, so this call must not count. If it did, the Faster below
  // would land on -3 and not on -2.
  speed.Slower();
  EXPECT_EQ(speed.Level(), -3);
  EXPECT_EQ(speed.Faster(), -7);  // level -2
}

TEST(WebAddressTest, OnlyDottedAddressesAndPortsInRangeMakeAnAddress) {
  struct Case {
    const char* address;
    const char* port;
    const char* url;
  };
  // The port must be digits only, from 1 to 65535, and the address four dotted numbers with
  // nothing after them. Anything else gives an empty URL.
  const Case cases[] = {
      {"192.168.1.20", "80", "http://192.168.1.20:80/"},
      {"10.0.0.1", "65535", "http://10.0.0.1:65535/"},
      {"10.0.0.1", "0", ""},
      {"10.0.0.1", "65536", ""},
      {"10.0.0.1", "80 ", ""},
      {"10.0.0.1", "-80", ""},
      {"10.0.0.1", "", ""},
      {"10.0.0.1 & calc", "80", ""},
      {"nvr.example", "80", ""},
      {"10.0.0", "80", ""},
      {"", "80", ""},
      {"10.0.0.1\"", "80", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WebPageUrl(c.address, c.port), c.url) << c.address << " " << c.port;
}

TEST(RecordQueryFormTest, FieldsLandAtTheirOffsets) {
  // The start time is left at its defaults and must come out as 0. The end becomes 23 * 3600 + 59
  // * 60 + 59 = 86399 seconds, which the helper looks for at offset 56.
  QueryFields fields;
  fields.deviceIndex = 1;
  fields.deviceName = "127.0.0.1:9000-C1";
  fields.year = 2013;
  fields.month = 7;
  fields.day = 31;
  fields.endHour = 23;
  fields.endMinute = 59;
  fields.endSecond = 59;
  const RecordQuery query = MakeRecordQuery(fields);
  reel_test::ExpectWholeDayQuery(reinterpret_cast<const char*>(&query));

  // Pairs of list selection and record type. No selection (-1) counts as the first row, and rows 1
  // and 3 map crosswise to types 3 and 1.
  const int types[][2] = {{-1, 0}, {0, 0}, {1, 3}, {2, 2}, {3, 1}};
  for (const auto& type : types) EXPECT_EQ(RecordTypeOfSelection(type[0]), type[1]);

  fields.deviceName = std::string(40, 'x');  // too long for the field: cut and terminated
  EXPECT_EQ(strnlen(MakeRecordQuery(fields).deviceName, 32), 31u);
}

TEST(RecordQueryFormTest, FileNameIsThePathAfterItsLastSlash) {
  RecordFileEntry entry{};
  std::strcpy(entry.path, "M:/MediaRecord/127.0.0.1_9000_1/N080000.264");
  EXPECT_EQ(RecordFileName(entry), "N080000.264");
  std::strcpy(entry.path, "N080000.264");
  EXPECT_EQ(RecordFileName(entry), "N080000.264");
  std::memset(entry.path, 'a', sizeof entry.path);  // unterminated from outside
  EXPECT_EQ(RecordFileName(entry).size(), sizeof entry.path);
}

TEST(LocalAddressSlotsTest, AtMostTenAddressesEachCutToFifteenCharacters) {
  std::vector<std::string> addresses;
  for (int i = 0; i < 12; ++i) addresses.push_back("10.0.0." + std::to_string(i));
  addresses[1] = std::string(20, '7');
  char slots[10][16];
  // Filling the slots with 'x' makes a missing terminator show, since the string compare would
  // then run on into the next characters.
  std::memset(slots, 'x', sizeof slots);
  ASSERT_EQ(wvnet::FillAddressSlots(addresses, slots, 10), 10u);
  EXPECT_STREQ(slots[0], "10.0.0.0");
  EXPECT_EQ(std::string(slots[1]), std::string(15, '7'));
  EXPECT_STREQ(slots[9], "10.0.0.9");
}

TEST(DownloadSizeTest, AStreamFileBringsAtLeastItsFramesOthersAnything) {
  struct Case {
    const char* path;
    uint32_t size;
    uint64_t least;
  };
  // A size no larger than the trailer must give 0 and not wrap below zero. The path has to end in
  // ".264", so "N1.264.avi" promises nothing.
  const Case cases[] = {
      {"M:/MediaRecord/d/N1.264", 1000000, 1000000 - PB_TRAILER_BYTES},
      {"M:/MediaRecord/d/N1.264", PB_TRAILER_BYTES, 0},
      {"M:/MediaRecord/d/N1.264", 12, 0},
      {"M:/MediaRecord/d/N1.264", 0xFFFFFFFFu, 0xFFFFFFFFull - PB_TRAILER_BYTES},
      {"M:/MediaRecord/d/N1.AVI", 1000000, 0},
      {"M:/MediaRecord/d/N1.264.avi", 1000000, 0},
  };
  for (const Case& c : cases) {
    RecordFileEntry record{};
    std::strncpy(record.path, c.path, sizeof record.path - 1);
    record.size = c.size;
    EXPECT_EQ(LeastStreamBytes(record), c.least) << c.path << " " << c.size;
  }
}
