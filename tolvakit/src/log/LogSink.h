#pragma once
// The SDK's one log function. Each line reads "$$@@<file>(<line>)$$@@<level>$$@@<message>" and
// goes by WM_COPYDATA to an outside log viewer, a top-level window titled "QX " or, failing
// that, "TraceDock "; without a viewer the line is dropped. There is no log file.
#include <cstdarg>
#include <cstddef>
#include <cstdio>  // the printf format checking macro

namespace tolvakit {

// Levels as the SDK uses them.
enum LogLevel {
  kLogBroken = 1,   // broken protocol state that ends a session
  kLogFailure = 2,  // failures and refused calls
  kLogNotice = 3,   // notable events
  kLogTrace = 4,    // every request and reply text
};

struct LogSite {
  const char* file;
  int line;
  int level;
};

// A line holds at most this many characters; longer ones are cut.
constexpr size_t kLogLineLimit = 65535;

// Always 0. Registered secrets (LogSecrets.h) never reach the viewer.
int Log(const LogSite& site, const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)));
int LogV(const LogSite& site, const char* format, va_list arguments);

// "Debug", "Info", "Warning", "Error" for 0 to 3, else "Unknown".
const char* LogLevelName(int index);

}  // namespace tolvakit

#define TK_LOG(level, ...) ::tolvakit::Log(::tolvakit::LogSite{__FILE__, __LINE__, (level)}, __VA_ARGS__)
