/*
 * Speeds up the tick count and shortens waits by the same divisor, so timestamps and intervals
 * stay in step.
 */
#include "ModuleClock.h"

#include "seams/Seams.h"

namespace bseries::clock {

unsigned Divisor() {
  static const unsigned divisor = seams::BSeriesClockDivisor();
  return divisor;
}

uint32_t NowSeconds() { return static_cast<uint32_t>(GetTickCount64() * Divisor() / 1000); }

DWORD Interval(DWORD milliseconds) {
  if (milliseconds == 0) return 0;
  const DWORD scaled = milliseconds / Divisor();
  return scaled ? scaled : 1;
}

void Pause(DWORD milliseconds) { Sleep(Interval(milliseconds)); }

// With a divisor of 30, a 5000 ms wait scales to 166 and is raised to 1000, while 400 stays 400.
DWORD AnswerWait(DWORD milliseconds) {
  const DWORD floor = milliseconds < 1000 ? milliseconds : 1000;
  const DWORD scaled = milliseconds / Divisor();
  return scaled > floor ? scaled : floor;
}

}  // namespace bseries::clock
