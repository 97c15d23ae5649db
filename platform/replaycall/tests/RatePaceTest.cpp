/*
 * Checks the speed that a rate code stands for, given as numerator over denominator.
 */
#include <gtest/gtest.h>

#include "RatePace.h"

using replaycall::PaceOfRateCode;

TEST(RatePaceTest, CodesGiveTheirSpeeds) {
  struct Case {
    int code;
    double speed;
  };
  // Codes 1, 0 and -1 all mean normal speed; the extremes of int are held at 1024 and 1/1024.
  const Case cases[] = {{3, 2.0}, {7, 4.0}, {15, 8.0}, {1, 1.0}, {0, 1.0}, {-1, 1.0},
                        {-3, 0.5}, {-7, 0.25}, {-15, 0.125}, {0x7FFFFFFF, 1024.0}, {-0x7FFFFFFF - 1, 1.0 / 1024}};
  for (const Case& c : cases) {
    const auto pace = PaceOfRateCode(c.code);
    ASSERT_GT(pace.denominator, 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(pace.numerator) / pace.denominator, c.speed) << "code " << c.code;
  }
}
