#pragma once
#include <windows.h>

#include <memory>

namespace wvthread {

// Reports a thread that had not ended waitedMs after its owner stopped it: the owner keeps
// what the thread uses instead of freeing it. One line to the debugger output, and to the
// thread log when the seam names one.
void ReportLateThread(const char* name, DWORD waitedMs);

// How many late threads this module has reported: an owner whose objects a late thread of
// another owner may reach (the client's windows) keeps them too while this is above zero.
unsigned LateThreadCount();

// Keeps an object that a late thread still uses for as long as the process lives (the thread
// may never end): a small leak instead of a freed object under a running thread.
void KeepForLateThread(std::shared_ptr<void> object);

}  // namespace wvthread
