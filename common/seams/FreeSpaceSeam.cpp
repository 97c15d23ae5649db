/*
 * Answers a free-space question from the setting's list of folders, where the longest matching
 * prefix wins.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "seams/Seams.h"

namespace seams {

bool FreeSpaceMiB(const char* path, double* mib) {
  if (!path || !mib) return false;
  const std::string setting = Setting("WARDVUE_SEAM_FREE_SPACE_MIB");
  size_t longest = 0;
  bool found = false;
  for (size_t start = 0; start <= setting.size();) {
    size_t end = setting.find('|', start);
    if (end == std::string::npos) end = setting.size();
    const std::string entry = setting.substr(start, end - start);
    // The last "=" splits the entry, so a folder name may contain one itself.
    const size_t equals = entry.rfind('=');
    // For "C:\=500|C:\Rec=20", the path "C:\Rec\a" matches 3 characters, then 6, and gets 20; of
    // equally long matches the later wins.
    if (equals != std::string::npos && equals > 0 && equals >= longest &&
        _strnicmp(path, entry.c_str(), equals) == 0) {
      const std::string value = entry.substr(equals + 1);
      longest = equals;
      found = true;
      *mib = value == "unknown" ? -1.0 : std::strtod(value.c_str(), nullptr);
    }
    start = end + 1;
  }
  return found;
}

}  // namespace seams
