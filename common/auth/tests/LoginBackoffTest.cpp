/*
 * Checks the sequence of waits, that it stays at 30000 after a hundred more failures, and that
 * Reset brings back 1000.
 */
#include <gtest/gtest.h>

#include "auth/LoginBackoff.h"

TEST(LoginBackoffTest, DoublesFromOneSecondUpToThirtyAndStartsOverAfterSuccess) {
  wvauth::LoginBackoff backoff;
  const unsigned expected[] = {1000, 2000, 4000, 8000, 16000, 30000, 30000};
  for (unsigned wait : expected) EXPECT_EQ(backoff.OnFailure(), wait);
  for (int i = 0; i < 100; ++i) backoff.OnFailure();
  EXPECT_EQ(backoff.OnFailure(), 30000u);
  backoff.Reset();
  EXPECT_EQ(backoff.OnFailure(), 1000u);
}
