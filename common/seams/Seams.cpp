#include "seams/Seams.h"

#include <windows.h>

#include <cstdlib>

namespace seams {

std::string Setting(const char* name) {
  char value[1024];
  DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  if (length == 0 || length >= sizeof value) return std::string();
  return std::string(value, length);
}

std::string MessageBoxLogPath() { return Setting("WARDVUE_SEAM_MSGBOX_LOG"); }

bool RelayLiveStreamOnLoopback() { return !Setting("WARDVUE_SEAM_RELAY_LIVE_LOOPBACK").empty(); }

int RelayAcceptPauseMs(int defaultMs) {
  const std::string value = Setting("WARDVUE_SEAM_RELAY_ACCEPT_PAUSE_MS");
  if (value.empty() || value.size() > 5) return defaultMs;
  int ms = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return defaultMs;
    ms = ms * 10 + (c - '0');
  }
  return ms <= 60000 ? ms : defaultMs;
}

unsigned BSeriesClockDivisor() {
  const std::string text = Setting("WARDVUE_SEAM_BSERIES_CLOCK_DIVISOR");
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 1 || value > 1000) return 1;
  return static_cast<unsigned>(value);
}

namespace {

// A whole decimal number of at most 18 digits, or the default.
unsigned long long WholeNumber(const char* name, unsigned long long defaultValue) {
  const std::string value = Setting(name);
  if (value.empty() || value.size() > 18) return defaultValue;
  unsigned long long number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return defaultValue;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  return number;
}

}  // namespace

std::string FakeWaveFolder() { return Setting("WARDVUE_SEAM_FAKE_WAVE_DIR"); }

std::string SearchDestination() { return Setting("WARDVUE_SEAM_SEARCH_DESTINATION"); }

unsigned long long RecordMinFreeMiB(unsigned long long defaultMiB) {
  return WholeNumber("WARDVUE_SEAM_RECORD_MIN_FREE_MIB", defaultMiB);
}

unsigned RecordSpaceCheckMs(unsigned defaultMs) {
  const unsigned long long ms = WholeNumber("WARDVUE_SEAM_RECORD_SPACE_CHECK_MS", defaultMs);
  return ms <= 3600000 ? static_cast<unsigned>(ms) : defaultMs;
}

unsigned long long RecordFileLimitBytes(unsigned long long defaultBytes) {
  return WholeNumber("WARDVUE_SEAM_RECORD_FILE_LIMIT_BYTES", defaultBytes);
}

int DirectDrawBlitAnswer() {
  const std::string value = Setting("WARDVUE_SEAM_DIRECTDRAW_BLIT");
  if (value == "1") return 1;
  if (value == "0") return 0;
  return -1;
}

}  // namespace seams
