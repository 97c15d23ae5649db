/*
 * Sets up Switchyard in a given folder and records what its callbacks deliver. The constructor
 * writes the map file and then starts the API; a test registers HBlockLog's static functions with
 * a log as the user value, and these append copies under its mutex from whichever thread calls.
 * Tests read the lists through getters that return copies, so their checks run without the lock.
 */
#include "HSeriesProgram.h"

#include <chrono>

#include "support/TempDir.h"
#include "support/VxJournal.h"

HSeriesProgram::HSeriesProgram(const std::string& folder, const std::string& letters, const std::string& moduleFile) {
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  previousDirectory_ = cwd;
  std::string yardmap = "[DeviceType]\r\nDevice_Type=" + letters + "\r\n";
  for (char letter : letters) yardmap += std::string("Device_") + letter + "=" + moduleFile + "\r\n";
  // The folder must end in a backslash, since the file name is simply appended. Both steps come
  // before Qiv_Init, which needs the file in the current directory; if one fails, Qiv_Init is not
  // called.
  if (!SetCurrentDirectoryA(folder.c_str()) || !testing_support::WriteFileBytes(folder + "Yardmap.ini", yardmap))
    return;
  unsigned char rates[4] = {3, 6, 10, 0};
  char address[] = "239.255.255.250";
  Qiv_Init(address, 8002, 10, rates);
}

HSeriesProgram::~HSeriesProgram() { SetCurrentDirectoryA(previousDirectory_.c_str()); }

void __stdcall HBlockLog::OnEvent(char letter, void* block, void* user) {
  auto* self = static_cast<HBlockLog*>(user);
  const auto* event = static_cast<const HSeriesEventBlock*>(block);
  std::lock_guard<std::mutex> hold(self->mutex_);
  self->events_.push_back(Entry{letter, event->event.channel, event->event.eventCode, event->event.value, "",
                                event->user, GetCurrentThreadId()});
}

void __stdcall HBlockLog::OnAlarm(char letter, void* block, void* user) {
  auto* self = static_cast<HBlockLog*>(user);
  const auto* alarm = static_cast<const DeviceAlarmBlock*>(block);
  std::lock_guard<std::mutex> hold(self->mutex_);
  // Copied by length, so zero bytes inside the alarm data are kept; a null pointer gives an empty
  // string.
  self->alarms_.push_back(Entry{letter, alarm->channel, alarm->alarmType, alarm->length,
                                alarm->data ? std::string(static_cast<char*>(alarm->data), alarm->length) : "",
                                alarm->user, GetCurrentThreadId()});
}

void __stdcall HBlockLog::OnSearch(char letter, void* block, void* user) {
  auto* self = static_cast<HBlockLog*>(user);
  const auto* found = static_cast<const HSeriesSearchBlock*>(block);
  std::lock_guard<std::mutex> hold(self->mutex_);
  self->searches_.push_back(Found{letter, found->kind, found->size, *found->record, found->user});
}

std::vector<HBlockLog::Entry> HBlockLog::Events() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return events_;
}

std::vector<int> HBlockLog::EventCodes() const {
  std::vector<int> codes;
  // Events() takes the mutex itself, so it must not be held here: std::mutex is not recursive.
  for (const Entry& entry : Events()) codes.push_back(entry.code);
  return codes;
}

std::vector<HBlockLog::Entry> HBlockLog::Alarms() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return alarms_;
}

std::vector<HBlockLog::Found> HBlockLog::Searches() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return searches_;
}

// Counts from the log's creation, not from this call: to wait for a second event 2, ask for a
// count of 2.
bool HBlockLog::WaitForEvents(int code, size_t count, int milliseconds) const {
  return testing_support::WaitUntil(
      [&] {
        size_t seen = 0;
        for (const Entry& entry : Events()) seen += entry.code == code;
        return seen >= count;
      },
      std::chrono::milliseconds(milliseconds));
}

// A journal line ending in ")=7" gives "7". The last '=' is the one taken, since an argument could
// contain one too.
std::string LastVxLogin() {
  const std::vector<std::string> logins = vx_test::JournalLines("VX_SDK_Login");
  if (logins.empty()) return std::string();
  const size_t equals = logins.back().rfind('=');
  return equals == std::string::npos ? std::string() : logins.back().substr(equals + 1);
}
