/*
 * Builds local times from fields, reads them back, and checks that a field out of range gives an
 * invalid time rather than a rolled-over date.
 */
#include "mfc/core/CTime.h"

#include <gtest/gtest.h>

namespace {

TEST(CTime, LocalFieldsRoundTripAndRangesAreChecked) {
  const CTime time(2013, 5, 6, 7, 8, 9);
  ASSERT_TRUE(time.IsValid());
  EXPECT_EQ(time.GetYear(), 2013);
  EXPECT_EQ(time.GetMonth(), 5);
  EXPECT_EQ(time.GetDay(), 6);
  EXPECT_EQ(time.GetHour(), 7);
  EXPECT_EQ(time.GetMinute(), 8);
  EXPECT_EQ(time.GetSecond(), 9);
  // Days count from 1 for Sunday.
  EXPECT_EQ(time.GetDayOfWeek(), 2);  // a Monday
  EXPECT_STREQ(time.Format("%Y-%m-%d %H:%M:%S"), "2013-05-06 07:08:09");
  EXPECT_LT(time, CTime(2013, 5, 6, 7, 8, 10));

  // Each entry breaks one limit; the last is a real date, but before 1970.
  for (const CTime bad : {CTime(2013, 13, 1, 0, 0, 0), CTime(2013, 0, 1, 0, 0, 0),
                          CTime(2013, 1, 32, 0, 0, 0), CTime(2013, 1, 1, 24, 0, 0),
                          CTime(2013, 1, 1, 0, 60, 0), CTime(2013, 1, 1, 0, 0, 60),
                          CTime(1960, 1, 1, 0, 0, 0)}) {
    EXPECT_FALSE(bad.IsValid());
  }
}

}  // namespace
