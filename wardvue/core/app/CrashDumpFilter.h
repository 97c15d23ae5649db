#pragma once
#include <windows.h>

// The process's unhandled-exception filter: writes "Wardvue.exe.dmp" (a normal minidump with
// the exception) into the current folder, starts the restart helper "Wardboot.exe" of the
// program folder, and lets the process end.
LONG WINAPI CrashDumpFilter(EXCEPTION_POINTERS* exception);
