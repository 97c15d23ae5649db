/*
 * Moves the level first and derives the code from the new level: 1, 2 and 3 give 3, 7 and 15.
 */
#include "logic/SpeedLevel.h"

int SpeedLevel::Faster() {
  if (level_ < kFastest) ++level_;
  if (level_ > 0) return (1 << (level_ + 1)) - 1;
  if (level_ == 0) return -1;
  // Level -2 gives 1 - 8 = -7, and level -1 gives 1 - 4 = -3.
  return 1 - (1 << (1 - level_));
}

int SpeedLevel::Slower() {
  if (level_ > kSlowest) --level_;
  return level_ > 0 ? (1 << (level_ + 1)) - 1 : 0;
}
