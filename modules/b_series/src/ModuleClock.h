#pragma once
#include <windows.h>

#include <cstdint>

// The module's protocol clock: keepalive spacing, alarm debounce, read and reply waits and
// reconnect pacing all run on it. In production it is real time; the clock-divisor seam makes
// it run faster so tests need not wait out thirty-second intervals.
namespace bseries::clock {

// 1, or the seam's divisor (read once).
unsigned Divisor();

// Whole module seconds since the system started.
uint32_t NowSeconds();

// A protocol interval in real milliseconds (at least 1 for a non-zero interval).
DWORD Interval(DWORD milliseconds);

// Sleeps for a protocol interval.
void Pause(DWORD milliseconds);

// How long to wait for the camera's answer: scaled like an interval, but never below one real
// second (or the full wait when that is shorter), so a loaded machine still hears a camera that
// answers.
DWORD AnswerWait(DWORD milliseconds);

}  // namespace bseries::clock
