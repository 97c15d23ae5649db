#include "support/MeasuredSpan.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace testing_support {

namespace {

// The trace counts the request that makes the event; the event itself is not needed after.
void MarkEvent(const char* name) {
  if (HANDLE event = CreateEventA(nullptr, TRUE, FALSE, name)) CloseHandle(event);
}

}  // namespace

void SleepMeasured(double seconds, const std::string& what) {
  std::printf("measuring %s\n", what.c_str());
  std::fflush(stdout);
  MarkEvent("wv-bench-measuring");
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  MarkEvent("wv-bench-measured");
}

void ReportMeasured(long pictures, double cpuSeconds, double bareDecodeMs) {
  std::printf("measured pictures=%ld cpu=%.4f bare=%.4f\n", pictures, cpuSeconds, bareDecodeMs);
  std::fflush(stdout);
}

}  // namespace testing_support
