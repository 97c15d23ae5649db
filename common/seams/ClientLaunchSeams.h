#pragma once
// Seams of what the main client starts or sounds (see Seams.h for the switches):
//   WARDVUE_SEAM_LAUNCH_LOG  path of a file: shell opens (web pages) are written there as
//                            "shell <verb> <target>" instead of being done; program starts are
//                            written as "program <application> <command line>" and still done.
//   WARDVUE_SEAM_SOUND_LOG   path of a file: sounds are written there as "play <file> <flags>",
//                            "play resource <id> <flags>" or "stop" instead of being played.
#include <windows.h>

namespace seams {

// ShellExecute(verb, target) with SW_SHOWNORMAL, or its log line; true when done or logged.
bool ShellOpen(const char* verb, const char* target);
// CreateProcess(application, commandLine) with the process and thread handles closed at once;
// logged as well when the log is set. False with GetLastError's code in error when it failed.
bool StartProgram(const char* application, const char* commandLine, DWORD* error);
// PlaySound of a file (sound) or of a WAVE resource of the program (resourceId > 0), or no
// sound (stop) when both are absent; or their log lines.
bool PlayClientSound(const char* file, int resourceId, DWORD flags);

}  // namespace seams
