#pragma once
// Everything the programs open or start on the operator's behalf (web pages, documents, other
// programs) goes through here, so a test can see what would have been started without
// starting it.
//
//   WARDVUE_SEAM_LAUNCH_LOG   path of a file: nothing is opened or started; each launch
//                             appends one line (UTF-8) to the file instead:
//                               "shell\t<verb>\t<target>\t<show>" for a shell open,
//                               "exec\t<command line>\t<show>" for a command line.
//   WARDVUE_SEAM_LAUNCH_SHELL_RESULT
//                             with the log set: the result a shell open reports (a number,
//                             42 (success) when unset), so tests can make the shell fail.
#include <cstdint>

namespace seams {

// True when launches are only logged.
bool LaunchScripted();

// Opens target with the shell's verb (UTF-8 texts); the shell's result, above 32 on success.
intptr_t LaunchShellOpen(const char* verb, const char* target, int show);

// Starts a command line (UTF-8) as WinExec would: above 31 on success, else 0 (out of
// resources), 2 (file not found), 3 (path not found) or 11 (not a program).
unsigned LaunchCommandLine(const char* commandLine, int show);

}  // namespace seams
