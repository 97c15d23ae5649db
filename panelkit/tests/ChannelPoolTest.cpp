// The channel pool and the schedule tables.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "panelkit/records/CPlayStateSet.h"
#include "panelkit/records/CPublicSet.h"
#include "panelkit/records/CSch_dataSet.h"

namespace {

// The channel tests drain a pool of 64 and check that a number comes back into use only by
// release, also with several threads asking at once. The schedule tests work on one array of 100
// entries that the static CPublicSet calls reach through a shared pointer, alarm entries in the
// first half and record entries in the second.
TEST(ChannelPool, SixtyFourChannelsThenNone) {
  CPlayStateSet pool;
  for (short expected = 0; expected < 64; ++expected) EXPECT_EQ(pool.AutoAllocRealChnNo(), expected);
  EXPECT_EQ(pool.AutoAllocRealChnNo(), -1);

  short five = 5;
  // The release sets the caller's variable to -1, so a second release through it frees nothing.
  pool.ReleaseRealChnNo(five);
  EXPECT_EQ(five, -1);
  EXPECT_EQ(pool.AutoAllocRealChnNo(), 5);

  for (short outside : {short(-1), short(64), short(-7)}) {
    short channel = outside;
    pool.ReleaseRealChnNo(channel);
    EXPECT_EQ(channel, outside);
  }
  EXPECT_EQ(pool.AutoAllocRealChnNo(), -1);
}

// Four threads ask 20 times each, 80 requests for 64 channels: 16 must get -1, and a channel
// counted twice would mean two threads took the same slot.
TEST(ChannelPool, ThreadsNeverGetTheSameChannel) {
  CPlayStateSet pool;
  std::vector<short> got[4];
  std::vector<std::thread> threads;
  for (auto& list : got) {
    threads.emplace_back([&pool, &list] {
      for (int i = 0; i < 20; ++i) list.push_back(pool.AutoAllocRealChnNo());
    });
  }
  for (auto& thread : threads) thread.join();
  std::multiset<short> all;
  for (auto& list : got) all.insert(list.begin(), list.end());
  EXPECT_EQ(all.count(-1), 16u);
  for (short channel = 0; channel < 64; ++channel) EXPECT_EQ(all.count(channel), 1u) << channel;
}

// The double only carries eight bytes. The last two are zero, which on this little-endian platform
// clears the exponent, so the value is never NaN and EXPECT_EQ can compare two periods.
double Period(unsigned char hour) {
  unsigned char bytes[8] = {hour, 0, 0, 23, 59, 59, 0, 0};
  double period;
  std::memcpy(&period, bytes, sizeof period);
  return period;
}

class ScheduleTables : public ::testing::Test {
 protected:
  void SetUp() override { CPublicSet::g_pSchSet = sets_; }
  // The pointer is static and outlives the fixture, so it is cleared before sets_ is destroyed.
  void TearDown() override { CPublicSet::g_pSchSet = nullptr; }
  CString Name(int index, int kind) {
    CString name;
    CPublicSet::GetSchName(name, index, kind);
    return name;
  }
  CSch_dataSet sets_[100];
};

TEST_F(ScheduleTables, InsertFindsTheNameOrTheFirstFreeEntry) {
  ASSERT_EQ(CPublicSet::InsertSchData("alarm1", Period(1), 1), 1);
  ASSERT_EQ(CPublicSet::InsertSchData("alarm1", Period(2), 1), 1);
  ASSERT_EQ(CPublicSet::InsertSchData("record1", Period(3), 0), 1);
  EXPECT_STREQ(sets_[0].GetNameStr(), "alarm1");
  EXPECT_STREQ(sets_[50].GetNameStr(), "record1") << "kind 0 is the record table";
  double out = 0;
  ASSERT_EQ(CPublicSet::GetSchData("alarm1", 1, out, 1), 1);
  EXPECT_EQ(out, Period(2));
  out = 42.0;
  EXPECT_EQ(CPublicSet::GetSchData("alarm1", 2, out, 1), 0);
  EXPECT_EQ(out, 42.0) << "an empty place leaves out unchanged";
  EXPECT_EQ(CPublicSet::GetSchData("record1", 0, out, 1), 0) << "not in the alarm table";

  // Entry 0 is filled up. The result 1 then says only that the name was found, not that the period
  // was stored.
  for (int i = 0; i < 100; ++i) sets_[0].AddDoubleData(Period(5));
  EXPECT_EQ(CPublicSet::InsertSchData("alarm1", Period(6), 1), 1) << "full entry: found, period dropped";
  // With entries 1 to 49 named, the alarm half has no free entry; the free ones from 51 on belong
  // to the other kind and are not used.
  for (int i = 1; i < 50; ++i) sets_[i].SetName("other");
  EXPECT_EQ(CPublicSet::InsertSchData("new", Period(1), 1), 0);
}

// Resetting "a" moves "b" to entry 0 and leaves entry 1 empty, while "c" stays at 2. The gap is
// not closed, and the next new name, "d", takes it.
TEST_F(ScheduleTables, ResetMovesOnlyTheNextEntryUp) {
  for (const char* name : {"a", "b", "c"}) CPublicSet::InsertSchData(name, Period(1), 1);
  ASSERT_EQ(CPublicSet::SchReset(1, "a"), 1);
  EXPECT_STREQ(Name(0, 1), "b");
  EXPECT_STREQ(Name(1, 1), "");
  EXPECT_STREQ(Name(2, 1), "c");
  CPublicSet::InsertSchData("d", Period(1), 1);
  EXPECT_STREQ(Name(1, 1), "d");
  CPublicSet::SchReset(1, "");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(sets_[i].IsEmpty(), 1);

  CPublicSet::g_pSchSet = nullptr;
  CString name;
  EXPECT_EQ(CPublicSet::InsertSchData("x", Period(1), 1), 0);
  EXPECT_EQ(CPublicSet::SchReset(1, ""), 0);
  EXPECT_EQ(CPublicSet::GetSchName(name, 0, 1), 0);
}

}  // namespace
