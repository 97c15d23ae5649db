#pragma once
// The client's own intervals (lock minutes, alarm hold, alarm-log delay, the wait after a
// failed login) in milliseconds. The client-clock test seam shortens them N times; in normal
// use they are real time.

// realMs shortened by the seam's divisor; never below 1 ms for a positive interval.
unsigned ClientIntervalMs(unsigned realMs);
// The same for whole seconds and minutes.
unsigned ClientSecondsMs(unsigned seconds);
unsigned ClientMinutesMs(unsigned minutes);
