/*
 * Formats a line of at most 510 characters, cutting longer ones, and writes it to stderr, flushed
 * at once, and the debugger.
 */
#include "LibraryLog.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

namespace replaycall {

void LogLine(const char* format, ...) {
  char line[512];
  va_list values;
  va_start(values, format);
  std::vsnprintf(line, sizeof line - 1, format, values);
  va_end(values);
  std::fprintf(stderr, "Replaycall: %s\n", line);
  std::fflush(stderr);
  OutputDebugStringA(line);
}

}  // namespace replaycall
