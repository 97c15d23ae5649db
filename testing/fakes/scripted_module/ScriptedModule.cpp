// A device module for the client's tests, loaded through a fixture's "Yardmap.ini" for any
// series letter: it logs every call it serves with its arguments, one line each, to
// "ScriptedModule.log" beside the library, so a test reads what the client asked of the device
// API. A login succeeds and the device reports the system's brand word, so the client's
// identity check passes. The frame and wall tests add the calls they need.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "DeviceModule.h"

namespace {

std::mutex g_lock;
LoginHandle g_nextHandle = kFirstLoginHandle;

std::string LogPath() {
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&LogPath), &self);
  char path[MAX_PATH] = {};
  GetModuleFileNameA(self, path, MAX_PATH);
  std::string text(path);
  return text.substr(0, text.find_last_of('\\') + 1) + "ScriptedModule.log";
}

void Log(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::lock_guard<std::mutex> hold(g_lock);
  if (FILE* log = std::fopen(LogPath().c_str(), "ab")) {
    std::fprintf(log, "%s\r\n", line);
    std::fclose(log);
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
    return 1;
  }
  int Cleanup() override {
    Log("Cleanup");
    return 1;
  }
  LoginHandle Login(const char* address, const char* user, const char*, unsigned short port, char*) override {
    LoginHandle handle;
    {
      std::lock_guard<std::mutex> hold(g_lock);
      handle = g_nextHandle++;
    }
    // The password is never logged.
    Log("Login %s %s %u -> %u", address ? address : "-", user ? user : "-", port, handle);
    return handle;
  }
  int Logout(LoginHandle handle) override {
    Log("Logout %u", handle);
    return 1;
  }
  int RealPlay(LoginHandle handle, void* window) override {
    Log("RealPlay %u %p", handle, window);
    return 1;
  }
  int StopRealPlay(LoginHandle handle) override {
    Log("StopRealPlay %u", handle);
    return 1;
  }
  int GetConfig(LoginHandle handle, unsigned type, void* record, unsigned size) override {
    Log("GetConfig %u %u %u", handle, type, size);
    if (type != CFG_DEVICE_IDENTITY || size < sizeof(DeviceIdentity) || !record) return 0;
    DeviceIdentity identity = {};
    std::strcpy(identity.modelCode, "C1F1S0Z0N1P0L0V0");
    std::strcpy(identity.brand, kDeviceBrandWord);
    std::memcpy(record, &identity, sizeof identity);
    return 1;
  }
};

}  // namespace

extern "C" __declspec(dllexport) int __stdcall CreateModuleInstance(CDeviceModule** slot) {
  if (!slot || *slot) return 0;
  *slot = new ScriptedModule;
  return 1;
}
