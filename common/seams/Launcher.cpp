/*
 * Opens documents and starts programs, or only logs the request while the launch log is set. Both
 * launch functions ask LaunchScripted first and, when it is true, append one line and return a
 * made-up result without reaching the system. Otherwise they widen the UTF-8 text and call the
 * wide Windows functions.
 */
#include "seams/Launcher.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "seams/Seams.h"
#include "text/WideText.h"

namespace seams {

namespace {

void AppendLaunchLine(const std::string& line) {
  const std::string log = Setting("WARDVUE_SEAM_LAUNCH_LOG");
  if (FILE* file = std::fopen(log.c_str(), "ab")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

intptr_t ScriptedShellResult() {
  const std::string text = Setting("WARDVUE_SEAM_LAUNCH_SHELL_RESULT");
  // Shell results above 32 mean success, so 42 passes; text with anything after the number also
  // gives 42.
  if (text.empty()) return 42;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return *end == '\0' ? value : 42;
}

// Turns a CreateProcess error into WinExec's small codes; every error not listed becomes 0.
unsigned WinExecResultOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return 2;
    case ERROR_PATH_NOT_FOUND: return 3;
    case ERROR_BAD_EXE_FORMAT: return 11;
    default: return 0;
  }
}

}  // namespace

bool LaunchScripted() { return !Setting("WARDVUE_SEAM_LAUNCH_LOG").empty(); }

intptr_t LaunchShellOpen(const char* verb, const char* target, int show) {
  if (LaunchScripted()) {
    AppendLaunchLine(std::string("shell\t") + (verb ? verb : "") + "\t" + (target ? target : "") +
                     "\t" + std::to_string(show));
    return ScriptedShellResult();
  }
  // A null verb must reach the shell as null, which picks the default verb; the wide copy only
  // keeps the conversion valid.
  const std::wstring wideVerb = wvtext::WideFromUtf8(verb ? verb : "");
  const std::wstring wideTarget = wvtext::WideFromUtf8(target ? target : "");
  return reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, verb ? wideVerb.c_str() : nullptr,
                                                  wideTarget.c_str(), nullptr, nullptr, show));
}

unsigned LaunchCommandLine(const char* commandLine, int show) {
  const std::string line = commandLine ? commandLine : "";
  if (LaunchScripted()) {
    AppendLaunchLine("exec\t" + line + "\t" + std::to_string(show));
    return 33;
  }
  std::wstring wide = wvtext::WideFromUtf8(line);
  // CreateProcessW may write into its command line, so it gets a terminated buffer of its own.
  std::vector<wchar_t> writable(wide.begin(), wide.end());
  writable.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Without this flag the new process would ignore wShowWindow.
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return WinExecResultOf(GetLastError());
  }
  // Closing the handles does not end the program; it only keeps them from leaking here.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 33;
}

}  // namespace seams
