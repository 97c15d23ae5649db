#pragma once
#include <windows.h>

#include <cstdint>

// Checks shared by the tests of both builds of the module: what a window shows, and which
// threads run a module's code.
namespace module_checks {

// The window's middle, away from any on-screen text; 0xFFFFFFFF for a window too small to read.
uint32_t MiddleColour(HWND window);
bool LooksLike(uint32_t rgb, uint32_t expected);
bool WaitForColour(HWND window, uint32_t expected, int milliseconds = 20000);

// Threads of this process whose start address lies in the named DLL; -1 when it cannot tell.
int ModuleThreads(const char* dll);

}  // namespace module_checks
