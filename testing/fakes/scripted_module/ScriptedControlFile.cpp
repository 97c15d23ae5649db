/*
 * Polls a text file beside the library from one background thread and turns each complete new line
 * into a call on the Scripted* exports, whose settings live with those exports.
 * StartControlFileWatch sets up the log and the stop event before it creates the thread, because
 * WatchThread reads both. WatchThread rereads the file, and RunControlLine parses and runs one
 * line. StopControlFileWatch signals the event and joins the thread before it closes the handles.
 */
#include "ScriptedControlFile.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <vector>

extern "C" {
// These repeat the definitions in ScriptedModule.cpp. C linkage leaves parameter types out of the
// exported name, so a changed signature would still link and must be changed in both places.
__declspec(dllexport) void __cdecl ScriptedSetResult(const char* call, int result);
__declspec(dllexport) void __cdecl ScriptedSetState(unsigned what, int result, int value);
__declspec(dllexport) void __cdecl ScriptedSetPlayRate(int a, int b);
__declspec(dllexport) void __cdecl ScriptedSetLetter(char letter);
__declspec(dllexport) void __cdecl ScriptedReset();
__declspec(dllexport) void __cdecl ScriptedSetHold(const char* call, unsigned milliseconds);
__declspec(dllexport) int __cdecl ScriptedRaiseEvent(unsigned handle, int code, int value);
__declspec(dllexport) int __cdecl ScriptedRaiseAlarm(unsigned handle, int type, void* data, int length);
}

namespace scripted {
namespace {

// Non-null while a watch runs. Start and stop take no lock, so their calls must not overlap.
HANDLE g_thread = nullptr;
HANDLE g_stop = nullptr;
void (*g_log)(const std::string&) = nullptr;

// Reads two digits per byte: "0aff" gives 10 and 255, and the odd last digit of "0af" is dropped.
// A pair such as "zz" makes stoul throw, which RunControlLine turns into 0.
std::vector<unsigned char> HexBytes(const std::string& hex) {
  std::vector<unsigned char> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// Only whole lines count: the test may be writing the last one right now.
std::vector<std::string> CompleteLines(const std::string& path) {
  // A file that cannot be opened reads as empty text and gives no lines, so the next poll simply
  // tries again.
  std::ifstream file(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

DWORD WINAPI WatchThread(void*) {
  const std::string path = BesideLibrary("ScriptedModule.ctl");
  // Counts lines already handled, blank ones included, so the file may only grow: after three
  // lines, a file rewritten with two runs nothing.
  size_t done = 0;
  // The wait is both the pause between polls and the stop signal.
  while (WaitForSingleObject(g_stop, 100) == WAIT_TIMEOUT) {
    const std::vector<std::string> lines = CompleteLines(path);
    for (; done < lines.size(); ++done) {
      if (lines[done].empty()) continue;
      const int result = RunControlLine(lines[done]);
      if (g_log) g_log("Control " + lines[done] + " -> " + std::to_string(result));
    }
  }
  return 0;
}

}  // namespace

std::string BesideLibrary(const char* name) {
  HMODULE self = nullptr;
  // The address of a function in this library finds the library's own module, not the program's.
  // The reference count stays as it was, so there is nothing to free.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&BesideLibrary), &self);
  char path[MAX_PATH] = {};
  GetModuleFileNameA(self, path, MAX_PATH);
  std::string text(path);
  return text.substr(0, text.find_last_of('\\') + 1) + name;
}

int RunControlLine(const std::string& line) {
  std::istringstream words(line);
  std::string command;
  words >> command;
  try {
    if (command == "result") {
      std::string call;
      int result = 0;
      // A missing or unreadable word fails the line before anything is set; extra words after the
      // last one are ignored.
      if (!(words >> call >> result)) return 0;
      ScriptedSetResult(call.c_str(), result);
      return 1;
    }
    if (command == "state") {
      unsigned what = 0;
      int result = 0, value = 0;
      if (!(words >> what >> result >> value)) return 0;
      ScriptedSetState(what, result, value);
      return 1;
    }
    if (command == "rate") {
      int a = 0, b = 0;
      if (!(words >> a >> b)) return 0;
      ScriptedSetPlayRate(a, b);
      return 1;
    }
    if (command == "letter") {
      char letter = 0;
      if (!(words >> letter)) return 0;
      ScriptedSetLetter(letter);
      return 1;
    }
    if (command == "hold") {
      std::string call;
      unsigned milliseconds = 0;
      if (!(words >> call >> milliseconds)) return 0;
      ScriptedSetHold(call.c_str(), milliseconds);
      return 1;
    }
    if (command == "reset") {
      ScriptedReset();
      return 1;
    }
    if (command == "event") {
      unsigned handle = 0;
      int code = 0, value = 0;
      if (!(words >> handle >> code >> value)) return 0;
      return ScriptedRaiseEvent(handle, code, value);
    }
    if (command == "alarm") {
      unsigned handle = 0;
      int type = 0;
      std::string hex;
      if (!(words >> handle >> type)) return 0;
      // The bytes are optional: without them hex stays empty and the alarm carries null and length
      // 0.
      words >> hex;
      std::vector<unsigned char> data = HexBytes(hex);
      return ScriptedRaiseAlarm(handle, type, data.empty() ? nullptr : data.data(), static_cast<int>(data.size()));
    }
  } catch (const std::exception&) {
    return 0;  // a malformed number
  }
  return 0;
}

void StartControlFileWatch(void (*log)(const std::string& line)) {
  // The file is looked for only here, so one created later needs another start.
  if (g_thread || GetFileAttributesA(BesideLibrary("ScriptedModule.ctl").c_str()) == INVALID_FILE_ATTRIBUTES) return;
  g_log = log;
  g_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!g_stop) return;
  g_thread = CreateThread(nullptr, 0, &WatchThread, nullptr, 0, nullptr);
  if (!g_thread) {
    CloseHandle(g_stop);
    g_stop = nullptr;
  }
}

void StopControlFileWatch() {
  if (!g_thread) return;
  SetEvent(g_stop);
  // Waits for a line still being run. A callback raised by an event or alarm line runs on the
  // watch thread, so stopping from inside it would wait for itself forever.
  WaitForSingleObject(g_thread, INFINITE);
  CloseHandle(g_thread);
  CloseHandle(g_stop);
  g_thread = nullptr;
  g_stop = nullptr;
}

}  // namespace scripted
