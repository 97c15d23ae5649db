#pragma once

namespace replaycall {

// One line on the standard error output (and the debugger's), for what the library lets go
// instead of waiting for it longer: a thread that did not end in time.
void LogLine(const char* format, ...);

}  // namespace replaycall
