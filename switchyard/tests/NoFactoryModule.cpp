// A library that looks like a device module but exports no CreateModuleInstance.
#include <windows.h>

extern "C" __declspec(dllexport) int __stdcall NotAFactory() { return 1; }
