/*
 * Reads the seam settings from the process environment and turns them into typed values. Nothing
 * is cached: Setting asks the environment on each call, so a change made while the program runs
 * counts at the next one. The number readers fall back to a default on unusable text instead of
 * reporting an error. The message-box and file-dialog scripts also write: a call takes the first
 * entry and stores the rest back, so the order of calls decides who gets which answer.
 */
#include "seams/Seams.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "text/WideText.h"

namespace seams {

std::string Setting(const char* name) {
  char value[1024];
  DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  // On success the length leaves out the terminator; when the buffer is too small it is the size
  // needed. Values of up to 1023 characters therefore get through, and longer ones read as unset.
  if (length == 0 || length >= sizeof value) return std::string();
  return std::string(value, length);
}

std::string MessageBoxLogPath() { return Setting("WARDVUE_SEAM_MSGBOX_LOG"); }

bool RelayLiveStreamOnLoopback() { return !Setting("WARDVUE_SEAM_RELAY_LIVE_LOOPBACK").empty(); }

bool PlaybackServerOnLoopback() { return !Setting("WARDVUE_SEAM_PLAYBACK_LOOPBACK").empty(); }

int RelayAcceptPauseMs(int defaultMs) {
  const std::string value = Setting("WARDVUE_SEAM_RELAY_ACCEPT_PAUSE_MS");
  // Five digits at most keep the sum below 100000, so the int cannot overflow before the range
  // check at the end.
  if (value.empty() || value.size() > 5) return defaultMs;
  int ms = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return defaultMs;
    ms = ms * 10 + (c - '0');
  }
  return ms <= 60000 ? ms : defaultMs;
}

namespace {

// A divisor from 1 to 1000; 1 when the seam is unset or not such a number.
unsigned ClockDivisor(const char* name) {
  const std::string text = Setting(name);
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 10);
  // The end pointer must have reached the terminator, so "10x" gives 1 just as "0" and "1001" do.
  if (text.empty() || *end != '\0' || value < 1 || value > 1000) return 1;
  return static_cast<unsigned>(value);
}

}  // namespace

unsigned BSeriesClockDivisor() { return ClockDivisor("WARDVUE_SEAM_BSERIES_CLOCK_DIVISOR"); }

unsigned ClientClockDivisor() { return ClockDivisor("WARDVUE_SEAM_CLIENT_CLOCK_DIVISOR"); }

namespace {

// A whole decimal number of at most 18 digits, or the default.
unsigned long long WholeNumber(const char* name, unsigned long long defaultValue) {
  const std::string value = Setting(name);
  // 18 digits always fit in 64 bits, so the loop needs no overflow check. Signs and spaces are
  // refused as non-digits.
  if (value.empty() || value.size() > 18) return defaultValue;
  unsigned long long number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return defaultValue;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  return number;
}

}  // namespace

std::string VxSdkJournalPath() { return Setting("WARDVUE_SEAM_VXSDK_JOURNAL"); }

std::string VxSdkOpenHoldPath() { return Setting("WARDVUE_SEAM_VXSDK_OPEN_HOLD"); }

std::string FakeWaveFolder() { return Setting("WARDVUE_SEAM_FAKE_WAVE_DIR"); }

std::string SearchDestination() { return Setting("WARDVUE_SEAM_SEARCH_DESTINATION"); }

SearchSeam SearchDestinationAddress(uint32_t* address, uint16_t* port) {
  const std::string text = SearchDestination();
  if (text.empty()) return SearchSeam::kOff;
  unsigned octets[4];
  unsigned number = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%3u.%3u.%3u.%3u:%5u%c", &octets[0], &octets[1], &octets[2], &octets[3], &number,
                  &tail) != 5)
    return SearchSeam::kInvalid;
  if (octets[0] != 127 || octets[1] > 255 || octets[2] > 255 || octets[3] > 255 || number == 0 || number > 65535)
    return SearchSeam::kInvalid;
  *address = (octets[0] << 24) | (octets[1] << 16) | (octets[2] << 8) | octets[3];
  *port = static_cast<uint16_t>(number);
  return SearchSeam::kLoopback;
}

unsigned long long RecordMinFreeMiB(unsigned long long defaultMiB) {
  return WholeNumber("WARDVUE_SEAM_RECORD_MIN_FREE_MIB", defaultMiB);
}

unsigned RecordSpaceCheckMs(unsigned defaultMs) {
  const unsigned long long ms = WholeNumber("WARDVUE_SEAM_RECORD_SPACE_CHECK_MS", defaultMs);
  // More than an hour counts as unusable and gives the default; it is not cut down to the hour.
  return ms <= 3600000 ? static_cast<unsigned>(ms) : defaultMs;
}

unsigned long long RecordFileLimitBytes(unsigned long long defaultBytes) {
  return WholeNumber("WARDVUE_SEAM_RECORD_FILE_LIMIT_BYTES", defaultBytes);
}

unsigned ReplaycallReadTimeoutMs(unsigned defaultMs) {
  const unsigned long long ms = WholeNumber("WARDVUE_SEAM_REPLAYCALL_READ_TIMEOUT_MS", defaultMs);
  return ms >= 100 && ms <= 600000 ? static_cast<unsigned>(ms) : defaultMs;
}

unsigned long long PlaybackFailingSetup() { return WholeNumber("WARDVUE_SEAM_PLAYBACK_FAILING_SETUP", 0); }

void HoldRecordWrite() {
  const std::string hold = Setting("WARDVUE_SEAM_RECORD_WRITE_HOLD");
  if (hold.empty()) return;
  constexpr DWORD kLongestHoldMs = 600000;
  // The deadline is fixed before the first look at the file, so a hold file that is never removed
  // delays a write by about ten minutes at most. The file is looked for every 50 ms.
  const ULONGLONG until = GetTickCount64() + kLongestHoldMs;
  const std::wstring file = wvtext::WideFromUtf8(hold);
  while (GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES && GetTickCount64() < until) Sleep(50);
}

int DirectDrawBlitAnswer() {
  const std::string value = Setting("WARDVUE_SEAM_DIRECTDRAW_BLIT");
  if (value == "1") return 1;
  if (value == "0") return 0;
  return -1;
}

}  // namespace seams

namespace seams {

namespace {

// Takes the first entry of a list kept in an environment variable and leaves the rest there.
// The process environment is shared by every module, so all of them consume one list.
bool TakeFirstEntry(const char* name, char separator, std::string& entry) {
  const std::string list = Setting(name);
  if (list.empty()) return false;
  const size_t end = list.find(separator);
  entry = list.substr(0, end);
  const std::string rest = end == std::string::npos ? std::string() : list.substr(end + 1);
  // Passing null removes the variable once the last entry is taken, so the list then reads as
  // unset.
  SetEnvironmentVariableA(name, rest.empty() ? nullptr : rest.c_str());
  return true;
}

// Each table is indexed by the box type, 0 to 6, and holds the button at that position. MB_YESNO
// with MB_DEFBUTTON2 gives kSecond[4], IDNO. Where a type has fewer buttons, the later tables
// repeat its last one.
int DefaultButton(unsigned type) {
  static const int kFirst[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY, IDCANCEL};
  static const int kSecond[] = {IDOK, IDCANCEL, IDRETRY, IDNO, IDNO, IDCANCEL, IDTRYAGAIN};
  static const int kThird[] = {IDOK, IDCANCEL, IDIGNORE, IDCANCEL, IDNO, IDCANCEL, IDCONTINUE};
  const unsigned kind = type & MB_TYPEMASK;
  if (kind > 6) return IDOK;
  switch (type & MB_DEFMASK) {
    case MB_DEFBUTTON2: return kSecond[kind];
    case MB_DEFBUTTON3: return kThird[kind];
    default: return kFirst[kind];
  }
}

// Names are compared in any case, then a positive number is accepted as it is. The word "default"
// is in neither group and so reaches DefaultButton, as does a misspelt answer.
int ParseAnswer(const std::string& text, unsigned type) {
  static const struct { const char* name; int answer; } kNames[] = {
      {"ok", IDOK}, {"cancel", IDCANCEL}, {"abort", IDABORT}, {"retry", IDRETRY},
      {"ignore", IDIGNORE}, {"yes", IDYES}, {"no", IDNO}};
  for (const auto& known : kNames) {
    if (lstrcmpiA(text.c_str(), known.name) == 0) return known.answer;
  }
  char* end = nullptr;
  const long number = std::strtol(text.c_str(), &end, 10);
  if (!text.empty() && *end == '\0' && number > 0) return static_cast<int>(number);
  return DefaultButton(type);
}

}  // namespace

bool MessageBoxScripted() {
  return !MessageBoxLogPath().empty() || !Setting("WARDVUE_SEAM_MSGBOX_ANSWERS").empty();
}

int ScriptedMessageBoxAnswer(const char* text, unsigned type) {
  const std::string log = MessageBoxLogPath();
  if (!log.empty()) {
    if (FILE* file = std::fopen(log.c_str(), "ab")) {
      std::fprintf(file, "%s\n", text ? text : "");
      std::fclose(file);
    }
  }
  std::string answer;
  // With only the log set there is no list to take from, and the variable stays unset.
  if (!TakeFirstEntry("WARDVUE_SEAM_MSGBOX_ANSWERS", ',', answer)) return DefaultButton(type);
  // Once the answers are used up, later boxes take their default button, still without a window.
  if (Setting("WARDVUE_SEAM_MSGBOX_ANSWERS").empty()) {
    // Leaving the variable empty would make MessageBoxScripted false when no log is set, and the
    // next box would show a window. The entry "default" is taken and put back by each later box.
    SetEnvironmentVariableA("WARDVUE_SEAM_MSGBOX_ANSWERS", "default");
  }
  return ParseAnswer(answer, type);
}

bool FileDialogScripted() { return !Setting("WARDVUE_SEAM_FILE_DIALOG").empty(); }

// Ask FileDialogScripted first: with the variable unset, this call still writes "cancel" and so
// turns scripting on.
bool NextScriptedFilePath(std::string& path) {
  const bool taken = TakeFirstEntry("WARDVUE_SEAM_FILE_DIALOG", '|', path);
  // Once every scripted answer is used up, later dialogs are cancelled, still without a window.
  if (!FileDialogScripted()) SetEnvironmentVariableA("WARDVUE_SEAM_FILE_DIALOG", "cancel");
  // An empty entry, as between the bars of "a||b", cancels the dialog as well.
  return taken && !path.empty() && lstrcmpiA(path.c_str(), "cancel") != 0;
}

}  // namespace seams
