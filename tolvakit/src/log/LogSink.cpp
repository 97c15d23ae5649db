#include "LogSink.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "LogSecrets.h"

namespace tolvakit {

namespace {

constexpr size_t kPrefixLimit = 1023;
constexpr UINT kSendTimeoutMs = 10000;

constexpr DWORD kLookupSpacingMs = 1000;

std::atomic<HWND> g_viewer{nullptr};
std::atomic<DWORD> g_lastLookup{0};
std::atomic<bool> g_lookedUp{false};

// A viewer may start or end at any time. The handle found is kept while it is a window; the
// look-up by title walks every top-level window (a round trip to the window server for each
// under Wine), so it is made at most once a second, however many lines come meanwhile.
HWND Viewer() {
  HWND viewer = g_viewer.load();
  if (viewer) {
    if (IsWindow(viewer)) return viewer;
    g_viewer = nullptr;
  }
  const DWORD now = GetTickCount();
  if (g_lookedUp.load() && now - g_lastLookup.load() < kLookupSpacingMs) return nullptr;
  g_lastLookup = now;
  g_lookedUp = true;
  viewer = FindWindowA(nullptr, "QX ");
  if (!viewer) viewer = FindWindowA(nullptr, "TraceDock ");
  g_viewer = viewer;
  return viewer;
}

}  // namespace

int LogV(const LogSite& site, const char* format, va_list arguments) {
  HWND viewer = Viewer();
  if (!viewer) return 0;
  char line[kLogLineLimit + 1];
  // The prefix is formatted apart from the caller's format, so a "%" in a path stays a "%".
  int prefix = std::snprintf(line, kPrefixLimit + 1, "$$@@%s(%d)$$@@%d$$@@", site.file ? site.file : "", site.line,
                             site.level);
  if (prefix < 0) prefix = 0;
  size_t length = static_cast<size_t>(prefix) > kPrefixLimit ? kPrefixLimit : static_cast<size_t>(prefix);
  bool cut = false;
  if (format) {
    const int message = std::vsnprintf(line + length, sizeof line - length, format, arguments);
    cut = message > 0 && static_cast<size_t>(message) >= sizeof line - length;
  }
  line[kLogLineLimit] = '\0';

  length = MaskLogSecrets(line, std::strlen(line), kLogLineLimit, cut);
  COPYDATASTRUCT data{};
  data.dwData = 0;
  data.cbData = static_cast<DWORD>(length + 1);
  data.lpData = line;
  DWORD_PTR result = 0;
  // A hung viewer must not hold every logging thread for the whole time-out.
  SendMessageTimeoutA(viewer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_BLOCK | SMTO_ABORTIFHUNG,
                      kSendTimeoutMs, &result);
  return 0;
}

int Log(const LogSite& site, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  LogV(site, format, arguments);
  va_end(arguments);
  return 0;
}

const char* LogLevelName(int index) {
  static const char* const kNames[] = {"Debug", "Info", "Warning", "Error"};
  return index >= 0 && index < 4 ? kNames[index] : "Unknown";
}

}  // namespace tolvakit
