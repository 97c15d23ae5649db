#pragma once
// The measured span of a benchmark program, as its script (scripts/bench-env.sh) and
// scripts/count-server-requests find it: the line "measuring <what>" and the named event
// "wv-bench-measuring" at its start, the named event "wv-bench-measured" at its end, then the
// line "measured pictures=<n> cpu=<seconds> bare=<ms>".
#include <string>

namespace testing_support {

// Sleeps through the span, marking its start and end.
void SleepMeasured(double seconds, const std::string& what);
// The line that gives the span's result to the script.
void ReportMeasured(long pictures, double cpuSeconds, double bareDecodeMs);

}  // namespace testing_support
