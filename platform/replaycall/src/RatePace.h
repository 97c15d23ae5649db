#pragma once

namespace replaycall {

// How fast a rate code plays, as a fraction of the frames' own pace.
struct RatePace {
  int numerator;
  int denominator;
};

// c > 0: (c + 1) / 2; 0 and -1: 1; c < -1: 2 / (|c| + 1).
RatePace PaceOfRateCode(int code);

}  // namespace replaycall
