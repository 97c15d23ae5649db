/*
 * Pins the order in which a PortRotation hands out ports, and how many of them one setup may try
 * before it gives up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PortRotation.h"

using ferrylink::PortRotation;

TEST(FerrylinkPorts, RotationStartsAt48888AndWrapsAfter58888) {
  PortRotation fresh;
  EXPECT_EQ(fresh.Take(), 48888);
  EXPECT_EQ(fresh.Take(), 48889);

  PortRotation nearEnd(58887);
  EXPECT_EQ(nearEnd.Take(), 58887);
  EXPECT_EQ(nearEnd.Take(), 58888);
  EXPECT_EQ(nearEnd.Take(), 48888);
}

TEST(FerrylinkPorts, SetupTriesTwentyOnePortsAtMost) {
  struct Case {
    int failuresBeforeSuccess;
    int expectedPort;
    int portsOffered;
  } cases[] = {
      {0, 48888, 1},
      {20, 48908, 21},
      {21, -1, 21},
  };
  // With 20 failures the 21st offer, 48888 + 20 = 48908, succeeds; with 21 the search has already
  // ended at -1.
  for (const Case& c : cases) {
    PortRotation rotation;
    std::vector<int> offered;
    const int port = rotation.OpenOnNextPort([&](int candidate) {
      offered.push_back(candidate);
      return int(offered.size()) > c.failuresBeforeSuccess;
    });
    EXPECT_EQ(port, c.expectedPort) << c.failuresBeforeSuccess;
    EXPECT_EQ(int(offered.size()), c.portsOffered) << c.failuresBeforeSuccess;
    EXPECT_EQ(offered.front(), 48888);
  }
  // Refused ports stay used up: 48888 to 48908 are gone, so 48909 is next.
  PortRotation rotation;
  rotation.OpenOnNextPort([](int) { return false; });
  EXPECT_EQ(rotation.Take(), 48909) << "the next setup goes on from where this one stopped";
}
