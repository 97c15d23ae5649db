#pragma once
#include <windows.h>

namespace wvthread {

// Reports a thread that had not ended waitedMs after its owner stopped it: the owner keeps
// what the thread uses instead of freeing it. One line to the debugger output, and to the
// thread log when the seam names one.
void ReportLateThread(const char* name, DWORD waitedMs);

}  // namespace wvthread
