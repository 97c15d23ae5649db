/*
 * Turns real intervals into client intervals by one divisor, read on first use and kept for the
 * process.
 */
#include "app/ClientClock.h"

#include <climits>

#include "seams/Seams.h"

namespace {

unsigned Divisor() {
  static const unsigned divisor = seams::ClientClockDivisor();
  return divisor;
}

unsigned Shortened(unsigned long long realMs) {
  if (realMs == 0) return 0;
  const unsigned long long shortened = realMs / Divisor();
  if (shortened == 0) return 1;
  return shortened > UINT_MAX ? UINT_MAX : static_cast<unsigned>(shortened);
}

}  // namespace

unsigned ClientIntervalMs(unsigned realMs) { return Shortened(realMs); }

unsigned ClientSecondsMs(unsigned seconds) { return Shortened(seconds * 1000ull); }

// Widened to 64 bits first: 100000 minutes are 6000000000 ms, more than an unsigned holds.
unsigned ClientMinutesMs(unsigned minutes) { return Shortened(minutes * 60000ull); }
