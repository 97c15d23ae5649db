/*
 * Counts late threads, writes a line about each to the debugger and, when a log path is set, to a
 * file, and holds objects such threads still use. The count only grows: a thread that ends after
 * its report stays counted.
 */
#include "thread/LateThreadReport.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "seams/Seams.h"
#include "text/WideText.h"

namespace wvthread {

namespace {
std::atomic<unsigned> g_lateThreads{0};
}

unsigned LateThreadCount() { return g_lateThreads.load(); }

void KeepForLateThread(std::shared_ptr<void> object) {
  // Never destroyed either, so a call made while the process ends still finds a live mutex.
  static std::mutex* lock = new std::mutex;
  // Never destroyed: the process's end must not free what a thread still running uses.
  static std::vector<std::shared_ptr<void>>* kept = new std::vector<std::shared_ptr<void>>;
  std::lock_guard<std::mutex> hold(*lock);
  kept->push_back(std::move(object));
}

void ReportLateThread(const char* name, DWORD waitedMs) {
  ++g_lateThreads;
  char line[256];
  std::snprintf(line, sizeof line, "thread \"%s\" still runs %lu ms after its stop; what it uses is kept\n",
                name ? name : "?", static_cast<unsigned long>(waitedMs));
  OutputDebugStringA(line);
  const std::string log = seams::ThreadLogPath();
  if (log.empty()) return;
  // Opened for appending, so earlier reports stay in the file.
  if (FILE* file = _wfopen(wvtext::WideFromUtf8(log).c_str(), L"ab")) {
    std::fputs(line, file);
    std::fclose(file);
  }
}

}  // namespace wvthread
