/*
 * Handles a fatal exception inside the failing process: the dump is written first, then the
 * restart helper is started, and the return value lets the system end the process without its own
 * error box. A failure of the dump does not keep the helper from starting.
 */
#include "app/CrashDumpFilter.h"

#include <dbghelp.h>

#include "app/AppGlobals.h"

namespace {

void WriteDump(EXCEPTION_POINTERS* exception) {
  HANDLE file = CreateFileA("Wardvue.exe.dmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  MINIDUMP_EXCEPTION_INFORMATION information = {};
  information.ThreadId = GetCurrentThreadId();
  information.ExceptionPointers = exception;
  // The exception pointers lie in this same process, so the dump writer reads them directly.
  information.ClientPointers = FALSE;
  MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                    exception ? &information : nullptr, nullptr, nullptr);
  CloseHandle(file);
}

void StartRestartHelper() {
  const CString path = g_appDir + "Wardboot.exe";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  if (CreateProcessA(path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    // Both handles are closed at once; the helper runs on without them.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

}  // namespace

LONG WINAPI CrashDumpFilter(EXCEPTION_POINTERS* exception) {
  WriteDump(exception);
  StartRestartHelper();
  return EXCEPTION_EXECUTE_HANDLER;
}
