// A device module for the client's tests, loaded through a fixture's "Yardmap.ini" for any
// series letter: it logs every call it serves with its arguments, one line each, to
// "ScriptedModule.log" beside the library, so a test reads what the client asked of the device
// API. A login succeeds with a model code and the device reports the system's brand word, so the
// client's identity check passes. A test in the same process scripts the results of the calls and
// raises events and alarms on the registered callbacks through the Scripted* exports
// (ScriptedModule.h); a test of a client in another process does the same through the control
// file (ScriptedControlFile.h).
#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "DeviceModule.h"
#include "ScriptedControlFile.h"

namespace {

std::mutex g_lock;
// The model code a login reports, the one the device's identity record holds too.
constexpr char kModelCode[] = "C1F1S0Z0N1P0L0V0";
LoginHandle g_nextHandle = kFirstLoginHandle;

struct Callback {
  DeviceCallBack function = nullptr;
  unsigned channel = 0;
  void* user = nullptr;
};

// The series letter the callbacks report (the client accepts events of its own series only).
char g_letter = 'B';

struct Session {
  Callback event;
  Callback message;
};

// Scripted results; a call without one gives its default (success).
std::map<std::string, int> g_results;
std::map<unsigned, std::pair<int, int>> g_states;  // what -> (result, value)
int g_rateA = 0;
int g_rateB = 0;
std::map<LoginHandle, Session> g_sessions;
LoginHandle g_lastHandle = 0;
// The model code the identity record reports, and the config records as last set (by type).
std::string g_modelCode = "C1F1S0Z0N1P0L0V0";
std::map<unsigned, std::vector<char>> g_configs;
// Calls that stall, as on a device that does not answer: how long each waits before it goes on.
std::map<std::string, DWORD> g_holds;

int ResultOf(const char* call, int fallback) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto it = g_results.find(call);
  return it == g_results.end() ? fallback : it->second;
}

void Log(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::lock_guard<std::mutex> hold(g_lock);
  if (FILE* log = std::fopen(scripted::BesideLibrary("ScriptedModule.log").c_str(), "ab")) {
    std::fprintf(log, "%s\r\n", line);
    std::fclose(log);
  }
}

void LogLine(const std::string& line) { Log("%s", line.c_str()); }

// Stalls the call while a hold is set for it, up to the hold's time (a hold cleared meanwhile
// lets it go at once).
void HoldIfScripted(const char* call) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    DWORD hold = 0;
    {
      std::lock_guard<std::mutex> guard(g_lock);
      auto it = g_holds.find(call);
      if (it != g_holds.end()) hold = it->second;
    }
    if (hold == 0 || GetTickCount64() - start >= hold) return;
    Sleep(20);
  }
}

class ScriptedModule : public CDeviceModule {
 public:
  // The options are the four frame-rate bytes the client hands over.
  int Init(char* address, unsigned port, unsigned value, void* options) override {
    const unsigned char* bytes = static_cast<const unsigned char*>(options);
    if (bytes) {
      Log("Init %s %u %u %u,%u,%u,%u", address ? address : "-", port, value, bytes[0], bytes[1], bytes[2], bytes[3]);
    } else {
      Log("Init %s %u %u -", address ? address : "-", port, value);
    }
    scripted::StartControlFileWatch(&LogLine);
    return 1;
  }
  int Cleanup() override {
    scripted::StopControlFileWatch();
    Log("Cleanup");
    return 1;
  }
  LoginHandle Login(const char* address, const char* user, const char*, unsigned short port, char* model) override {
    HoldIfScripted("Login");
    LoginHandle handle = 0;
    if (ResultOf("Login", 1) != 0) {
      if (model) std::strcpy(model, kModelCode);
      std::lock_guard<std::mutex> hold(g_lock);
      handle = g_nextHandle++;
      g_sessions[handle] = Session();
      g_lastHandle = handle;
    }
    // The password is never logged.
    Log("Login %s %s %u -> %u", address ? address : "-", user ? user : "-", port, handle);
    return handle;
  }
  int Logout(LoginHandle handle) override {
    Log("Logout %u", handle);
    std::lock_guard<std::mutex> hold(g_lock);
    g_sessions.erase(handle);
    return 1;
  }
  int SetReconnect(LoginHandle handle, unsigned seconds) override {
    Log("SetReconnect %u %u", handle, seconds);
    return 1;
  }
  int SetEventCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) override {
    Log("SetEventCallBack %u %u", handle, channel);
    std::lock_guard<std::mutex> hold(g_lock);
    g_sessions[handle].event = Callback{callback, channel, user};
    return 1;
  }
  int SetMessageCallBack(LoginHandle handle, unsigned channel, DeviceCallBack callback, void* user) override {
    Log("SetMessageCallBack %u %u", handle, channel);
    std::lock_guard<std::mutex> hold(g_lock);
    g_sessions[handle].message = Callback{callback, channel, user};
    return 1;
  }
  int RealPlay(LoginHandle handle, void* window) override {
    Log("RealPlay %u %p", handle, window);
    return ResultOf("RealPlay", 1);
  }
  int StopRealPlay(LoginHandle handle) override {
    Log("StopRealPlay %u", handle);
    HoldIfScripted("StopRealPlay");
    return ResultOf("StopRealPlay", 1);
  }
  int StartRecord(LoginHandle handle, char* path, unsigned a, unsigned b, int seconds) override {
    Log("StartRecord %u %s %u %u %d", handle, path ? path : "-", a, b, seconds);
    return ResultOf("StartRecord", 1);
  }
  int StopRecord(LoginHandle handle) override {
    Log("StopRecord %u", handle);
    return ResultOf("StopRecord", 1);
  }
  // A successful capture writes a small file at the path, as a module would.
  int CaptureJPEGPicture(LoginHandle handle, char* path) override {
    Log("CaptureJPEGPicture %u %s", handle, path ? path : "-");
    const int result = ResultOf("CaptureJPEGPicture", 1);
    if (result > 0 && path) {
      if (FILE* file = std::fopen(path, "wb")) {
        static const unsigned char kJpegMarks[] = {0xFF, 0xD8, 0xFF, 0xD9};
        std::fwrite(kJpegMarks, 1, sizeof kJpegMarks, file);
        std::fclose(file);
      }
    }
    return result;
  }
  int GetState(LoginHandle handle, unsigned what, int* state) override {
    // Unscripted: success with 1 (for what 1: the device does not record on its own).
    std::pair<int, int> scripted(1, 1);
    {
      std::lock_guard<std::mutex> hold(g_lock);
      auto it = g_states.find(what);
      if (it != g_states.end()) scripted = it->second;
    }
    if (state) *state = scripted.second;
    Log("GetState %u %u -> %d %d", handle, what, scripted.first, scripted.second);
    return scripted.first;
  }
  int GetPlayRate(LoginHandle handle, int* a, int* b) override {
    std::lock_guard<std::mutex> hold(g_lock);
    if (a) *a = g_rateA;
    if (b) *b = g_rateB;
    (void)handle;
    return 1;
  }
  int SetMute(LoginHandle handle, unsigned what, unsigned mute) override {
    Log("SetMute %u %u %u", handle, what, mute);
    return 1;
  }
  int StartVoiceCom(LoginHandle handle, unsigned channel, DeviceCallBack, void*) override {
    Log("StartVoiceCom %u %u", handle, channel);
    return ResultOf("StartVoiceCom", 1);
  }
  int StopVoiceCom(LoginHandle handle) override {
    Log("StopVoiceCom %u", handle);
    return ResultOf("StopVoiceCom", 1);
  }
  int PTZPreset(LoginHandle handle, unsigned action, unsigned preset) override {
    Log("PTZPreset %u %u %u", handle, action, preset);
    HoldIfScripted("PTZPreset");
    return 1;
  }
  int InputDrawData(LoginHandle handle, char*, int count, int kind) override {
    Log("InputDrawData %u %d %d", handle, count, kind);
    return 1;
  }
  int PTZControl(LoginHandle handle, unsigned command, unsigned speed) override {
    Log("PTZControl %u %u %u", handle, command, speed);
    return 1;
  }
  // The identity record with the scripted model code; the video and encoder records of types
  // 1, 2, 4, 5, 8 and 9 as last set (zeros before).
  int GetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) override {
    Log("GetConfig %u %u %u", handle, type, size);
    if (!record) return 0;
    if (type == CFG_DEVICE_IDENTITY) {
      if (size < sizeof(DeviceIdentity)) return 0;
      DeviceIdentity identity = {};
      std::lock_guard<std::mutex> hold(g_lock);
      std::strncpy(identity.modelCode, g_modelCode.c_str(), sizeof identity.modelCode - 1);
      std::strcpy(identity.brand, kDeviceBrandWord);
      std::memcpy(record, &identity, sizeof identity);
      return 1;
    }
    if (!IsSettingsConfig(type) || size != RequiredConfigSize(type)) return 0;
    std::lock_guard<std::mutex> hold(g_lock);
    std::vector<char>& stored = g_configs[type];
    stored.resize(size);
    std::memcpy(record, stored.data(), size);
    return 1;
  }
  // Logs the record's first four numbers after the type.
  int SetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) override {
    if (!record || !IsSettingsConfig(type) || size != RequiredConfigSize(type)) {
      Log("SetConfig %u %u refused", handle, type);
      return 0;
    }
    int32_t numbers[4] = {};
    std::memcpy(numbers, record, std::min<size_t>(size, sizeof numbers));
    Log("SetConfig %u %u %d %d %d %d", handle, type, numbers[0], numbers[1], numbers[2], numbers[3]);
    std::lock_guard<std::mutex> hold(g_lock);
    g_configs[type].assign(static_cast<char*>(record), static_cast<char*>(record) + size);
    return 1;
  }

 private:
  static bool IsSettingsConfig(unsigned type) {
    return type == CFG_VIDEO_COLOR || type == CFG_VIDEO_IMAGE || type == CFG_STREAM_ENCODE || type == CFG_OSD ||
           type == CFG_STREAM_RESOLUTION || type == CFG_POWER_FREQUENCY;
  }
};

}  // namespace

namespace {
// The session of a handle, or of the newest login for 0.
bool FindSession(unsigned handle, Session& session) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto it = g_sessions.find(handle ? handle : g_lastHandle);
  if (it == g_sessions.end()) return false;
  session = it->second;
  return true;
}
}  // namespace

extern "C" __declspec(dllexport) void __cdecl ScriptedSetResult(const char* call, int result) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_results[call] = result;
}

extern "C" __declspec(dllexport) void __cdecl ScriptedSetState(unsigned what, int result, int value) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_states[what] = std::make_pair(result, value);
}

extern "C" __declspec(dllexport) void __cdecl ScriptedSetPlayRate(int a, int b) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_rateA = a;
  g_rateB = b;
}

extern "C" __declspec(dllexport) void __cdecl ScriptedSetLetter(char letter) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_letter = letter;
}

extern "C" __declspec(dllexport) void __cdecl ScriptedSetModelCode(const char* code) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_modelCode = code ? code : "";
}

extern "C" __declspec(dllexport) void __cdecl ScriptedSetHold(const char* call, unsigned milliseconds) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (milliseconds)
    g_holds[call] = milliseconds;
  else
    g_holds.erase(call);
}

extern "C" __declspec(dllexport) void __cdecl ScriptedReset() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_holds.clear();
  g_letter = 'B';
  g_modelCode = "C1F1S0Z0N1P0L0V0";
  g_configs.clear();
  g_results.clear();
  g_states.clear();
  g_rateA = g_rateB = 0;
}

extern "C" __declspec(dllexport) unsigned __cdecl ScriptedLastHandle() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_lastHandle;
}

// Calls the event callback registered for the handle (0: the newest login) with an event block
// of the code and value, as the module's receive thread would; 0 when none is registered.
extern "C" __declspec(dllexport) int __cdecl ScriptedRaiseEvent(unsigned handle, int code, int value) {
  Session session;
  if (!FindSession(handle, session) || !session.event.function) return 0;
  DeviceEventRecord record = {{'E', 'V', 'T', 'H'}, code, 0, {}};
  DeviceEventBlock block = {static_cast<int>(session.event.channel), code, &record, value};
  session.event.function(g_letter, &block, session.event.user);
  return 1;
}

// Calls the alarm callback with an alarm block of the type and data (motion areas or null).
extern "C" __declspec(dllexport) int __cdecl ScriptedRaiseAlarm(unsigned handle, int type, void* data, int length) {
  Session session;
  if (!FindSession(handle, session) || !session.message.function) return 0;
  DeviceAlarmBlock block = {static_cast<int>(session.message.channel), type, data, length, session.message.user};
  session.message.function(g_letter, &block, session.message.user);
  return 1;
}

extern "C" __declspec(dllexport) int __stdcall CreateModuleInstance(CDeviceModule** slot) {
  if (!slot || *slot) return 0;
  *slot = new ScriptedModule;
  return 1;
}
