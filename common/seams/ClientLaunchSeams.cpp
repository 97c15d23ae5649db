/*
 * Opens shell targets, starts programs and plays sounds, with optional log files named by
 * settings. When a log is set, shell opens and sounds are recorded instead of carried out, and the
 * result tells whether the log could be opened. Program starts are recorded and still carried out.
 */
#include "seams/ClientLaunchSeams.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "seams/Seams.h"
#include "text/WideText.h"

namespace seams {
namespace {

bool AppendLine(const std::string& path, const std::string& line) {
  FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) return false;
  std::fprintf(file, "%s\n", line.c_str());
  std::fclose(file);
  return true;
}

}  // namespace

bool ShellOpen(const char* verb, const char* target) {
  const std::string log = Setting("WARDVUE_SEAM_LAUNCH_LOG");
  if (!log.empty()) return AppendLine(log, std::string("shell ") + verb + " " + target);
  const HINSTANCE result = ShellExecuteW(nullptr, wvtext::WideFromUtf8(verb).c_str(),
                                         wvtext::WideFromUtf8(target).c_str(), nullptr, nullptr,
                                         SW_SHOWNORMAL);
  // ShellExecuteW reports success as a value above 32; the handle type carries a number here.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool StartProgram(const char* application, const char* commandLine, DWORD* error) {
  const std::string log = Setting("WARDVUE_SEAM_LAUNCH_LOG");
  if (!log.empty()) AppendLine(log, std::string("program ") + application + " " + commandLine);
  std::wstring line = wvtext::WideFromUtf8(commandLine);
  // CreateProcessW may modify the command line it is given, so it gets a writable, terminated
  // copy.
  std::vector<wchar_t> writable(line.begin(), line.end());
  writable.push_back(L'\0');
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(wvtext::WideFromUtf8(application).c_str(), writable.data(), nullptr, nullptr,
                      FALSE, 0, nullptr, nullptr, &startup, &process)) {
    if (error) *error = GetLastError();
    return false;
  }
  // Closing the handles does not end the program; it runs on, and the caller cannot wait for it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// A non-empty file takes precedence over resourceId; with neither, the current sound is stopped.
bool PlayClientSound(const char* file, int resourceId, DWORD flags) {
  const std::string log = Setting("WARDVUE_SEAM_SOUND_LOG");
  if (!log.empty()) {
    char line[600];
    if (file && *file)
      std::snprintf(line, sizeof line, "play %s %lu", file, static_cast<unsigned long>(flags));
    else if (resourceId > 0)
      std::snprintf(line, sizeof line, "play resource %d %lu", resourceId, static_cast<unsigned long>(flags));
    else
      std::snprintf(line, sizeof line, "stop");
    return AppendLine(log, line);
  }
  if (file && *file) return PlaySoundW(wvtext::WideFromUtf8(file).c_str(), nullptr, flags) != FALSE;
  // The flags pass through unchanged, so the caller must include SND_RESOURCE for the number to be
  // taken as a resource.
  if (resourceId > 0)
    return PlaySoundW(MAKEINTRESOURCEW(resourceId), GetModuleHandleW(nullptr), flags) != FALSE;
  return PlaySoundW(nullptr, nullptr, 0) != FALSE;
}

}  // namespace seams
