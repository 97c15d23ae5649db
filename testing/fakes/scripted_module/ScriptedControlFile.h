#pragma once
// The scripted module's controls for a client in another process: lines a test appends to
// "ScriptedModule.ctl" beside the library. The watch runs only when the file exists at the
// module's Init, reads the file ten times a second and runs each new line once, in order:
//   result <call> <n>                    as ScriptedSetResult
//   state <what> <result> <value>        as ScriptedSetState
//   rate <a> <b>                         as ScriptedSetPlayRate
//   letter <c>                           as ScriptedSetLetter
//   hold <call> <ms>                     as ScriptedSetHold (0 lets the call go)
//   reset                                as ScriptedReset
//   event <handle> <code> <value>        as ScriptedRaiseEvent (handle 0: the newest login)
//   alarm <handle> <type> [<hex bytes>]  as ScriptedRaiseAlarm, the bytes as its data
// Each line run is logged as "Control <line> -> <result>", so the test can wait for it.
#include <string>

namespace scripted {

// The path of a file of that name in the library's own folder.
std::string BesideLibrary(const char* name);

// log writes one line of the module's log.
void StartControlFileWatch(void (*log)(const std::string& line));
void StopControlFileWatch();

// Runs one control line; its result (0 for a line it does not know).
int RunControlLine(const std::string& line);

}  // namespace scripted
