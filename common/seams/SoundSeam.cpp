/*
 * Plays or stops the client's sound, or logs the request while the sound log is set. A non-empty
 * file name comes before a resource number, and with neither the sound stops.
 */
#include "seams/SoundSeam.h"

#include <mmsystem.h>

#include <cstdio>
#include <string>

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

bool PlayClientSound(const char* file, int resourceId, DWORD flags) {
  const std::string log = Setting("WARDVUE_SEAM_SOUND_LOG");
  if (!log.empty()) {
    // snprintf cuts a line at 599 characters, so a very long file name loses its end and the
    // flags.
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
  // The flags pass unchanged, so the caller must include SND_RESOURCE for the number to be taken
  // as a resource.
  if (resourceId > 0)
    return PlaySoundW(MAKEINTRESOURCEW(resourceId), GetModuleHandleW(nullptr), flags) != FALSE;
  return PlaySoundW(nullptr, nullptr, 0) != FALSE;
}

}  // namespace seams
