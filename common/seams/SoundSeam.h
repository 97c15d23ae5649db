#pragma once
// The main client's sounds (the alarm siren) go through here.
//   WARDVUE_SEAM_SOUND_LOG   path of a file: sounds are written there as "play <file> <flags>",
//                            "play resource <id> <flags>" or "stop" instead of being played.
#include <windows.h>

namespace seams {

// PlaySound of a file or of a WAVE resource of the program (resourceId > 0), or no sound (stop)
// when both are absent; or their log lines.
bool PlayClientSound(const char* file, int resourceId, DWORD flags);

}  // namespace seams
