// How long refused logins wait, by client address.
#include <gtest/gtest.h>

#include "RefusalBackoff.h"

using replaydock::RefusalBackoff;

TEST(RefusalBackoffTest, EachAddressWaitsLongerUntilLetInOrQuietLongEnough) {
  RefusalBackoff refusals;
  const uint64_t forget = RefusalBackoff::kForgetMs;
  EXPECT_EQ(refusals.OnRefused(1, 0), 1000u);
  EXPECT_EQ(refusals.OnRefused(1, 10), 2000u);
  EXPECT_EQ(refusals.OnRefused(2, 20), 1000u);  // another address counts apart
  EXPECT_EQ(refusals.OnRefused(1, 30), 4000u);
  refusals.OnLetIn(1);
  EXPECT_EQ(refusals.OnRefused(1, 40), 1000u);
  // The quiet time runs from the last refusal, not the first. This one comes one millisecond short
  // of kForgetMs after the refusal at 20, so the wait still doubles; the next comes kForgetMs + 1
  // after this one, and the count is gone.
  EXPECT_EQ(refusals.OnRefused(2, 20 + forget - 1), 2000u);
  EXPECT_EQ(refusals.OnRefused(2, 20 + 2 * forget), 1000u);  // quiet long enough: starts over
}

TEST(RefusalBackoffTest, KeepsABoundedNumberOfAddressesForgettingTheQuietestFirst) {
  RefusalBackoff refusals;
  for (uint32_t peer = 0; peer < RefusalBackoff::kAddressesMax; ++peer) refusals.OnRefused(peer, 100 + peer);
  refusals.OnRefused(0, 5000);  // address 1 is now the quietest
  EXPECT_EQ(refusals.OnRefused(0xFFFF0000u, 6000), 1000u);
  EXPECT_EQ(refusals.OnRefused(1, 7000), 1000u) << "the quietest address was kept";
  // Address 0 was refused at 100 and 5000, so this third refusal gives 4000; a dropped entry would
  // give 1000.
  EXPECT_EQ(refusals.OnRefused(0, 8000), 4000u) << "an address refused lately was forgotten";
}
