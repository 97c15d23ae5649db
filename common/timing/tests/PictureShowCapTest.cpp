#include "timing/PictureShowCap.h"

#include <gtest/gtest.h>

namespace {

using wvtiming::PictureShowCap;

// Offers count pictures spaced everyMs apart from startMs; the number admitted.
int Offer(PictureShowCap& cap, uint64_t startMs, int count, double everyMs) {
  int admitted = 0;
  for (int i = 0; i < count; ++i) admitted += cap.Admit(startMs + static_cast<uint64_t>(i * everyMs)) ? 1 : 0;
  return admitted;
}

}  // namespace

TEST(PictureShowCap, HealthyCamerasKeepEveryPictureEvenWhenTheyArriveBunchedUp) {
  struct Case {
    const char* name;
    int count;
    double everyMs;
  } cases[] = {
      {"25 a second for a minute", 25 * 60, 40.0},
      {"60 a second, the cap itself", 60 * 60, 1000.0 / 60},
  };
  for (const Case& c : cases) {
    PictureShowCap cap;
    EXPECT_EQ(Offer(cap, 5000, c.count, c.everyMs), c.count) << c.name;
    EXPECT_EQ(cap.Dropped(), 0u) << c.name;
  }
  // A second's pictures held back by the network and then arriving together, twice.
  PictureShowCap cap;
  EXPECT_EQ(Offer(cap, 1000, 25, 0.0) + Offer(cap, 3000, 25, 0.0), 50);
}

TEST(PictureShowCap, AFloodIsCutToTheCapAndEveryPictureDroppedIsCounted) {
  PictureShowCap cap;
  // 2,400 pictures a second for ten seconds.
  const int admitted = Offer(cap, 0, 24000, 1000.0 / 2400);
  EXPECT_LE(admitted, static_cast<int>(PictureShowCap::kBurst + 10 * PictureShowCap::kPicturesPerSecond) + 1);
  EXPECT_GE(admitted, static_cast<int>(10 * PictureShowCap::kPicturesPerSecond) - 1);
  EXPECT_EQ(cap.Dropped(), static_cast<uint64_t>(24000 - admitted));

  // After the flood the camera behaves again: it is shown in full.
  const uint64_t later = 20000;
  EXPECT_EQ(Offer(cap, later, 250, 40.0), 250);
}

TEST(PictureShowCap, AClockThatStandsStillOrStepsBackGivesNothingExtra) {
  PictureShowCap cap(10, 2);
  EXPECT_TRUE(cap.Admit(1000));
  EXPECT_TRUE(cap.Admit(1000));
  EXPECT_FALSE(cap.Admit(1000));
  EXPECT_FALSE(cap.Admit(500)) << "a step back refills nothing";
  EXPECT_TRUE(cap.Admit(1100)) << "a tenth of a second later, one more";
  EXPECT_FALSE(cap.Admit(1100));
  EXPECT_EQ(cap.Dropped(), 3u);
}
