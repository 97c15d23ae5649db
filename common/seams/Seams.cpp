#include "seams/Seams.h"

#include <windows.h>

namespace seams {

std::string Setting(const char* name) {
  char value[1024];
  DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  if (length == 0 || length >= sizeof value) return std::string();
  return std::string(value, length);
}

std::string MessageBoxLogPath() { return Setting("WARDVUE_SEAM_MSGBOX_LOG"); }

}  // namespace seams
