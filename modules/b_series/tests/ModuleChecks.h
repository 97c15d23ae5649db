#pragma once
#include <windows.h>

#include <cstdint>

#include "support/WindowCapture.h"

// Checks shared by the tests of both builds of the module: what a window shows, and which
// threads run a module's code.
namespace module_checks {

using testing_support::LooksLike;
using testing_support::MiddleColour;
using testing_support::WaitForColour;

// Threads of this process whose start address lies in the named DLL; -1 when it cannot tell.
int ModuleThreads(const char* dll);

}  // namespace module_checks
