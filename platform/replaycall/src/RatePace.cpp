#include "RatePace.h"

namespace replaycall {

RatePace PaceOfRateCode(int code) {
  // Codes far beyond what any player sends are held to 1024 times either way, so the sums of
  // the pacing never overflow.
  constexpr int kLargest = 2047;
  if (code > kLargest) code = kLargest;
  if (code < -kLargest) code = -kLargest;
  if (code > 0) return {code + 1, 2};
  if (code >= -1) return {1, 1};
  return {2, 1 - code};
}

}  // namespace replaycall
