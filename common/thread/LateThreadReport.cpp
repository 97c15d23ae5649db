#include "thread/LateThreadReport.h"

#include <cstdio>
#include <string>

#include "seams/Seams.h"
#include "text/WideText.h"

namespace wvthread {

void ReportLateThread(const char* name, DWORD waitedMs) {
  char line[256];
  std::snprintf(line, sizeof line, "thread \"%s\" still runs %lu ms after its stop; what it uses is kept\n",
                name ? name : "?", static_cast<unsigned long>(waitedMs));
  OutputDebugStringA(line);
  const std::string log = seams::ThreadLogPath();
  if (log.empty()) return;
  if (FILE* file = _wfopen(wvtext::WideFromUtf8(log).c_str(), L"ab")) {
    std::fputs(line, file);
    std::fclose(file);
  }
}

}  // namespace wvthread
