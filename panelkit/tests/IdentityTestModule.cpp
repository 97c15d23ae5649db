// A device module for the support library's tests: each login gets a new handle; the config
// records it reports, the results of its config calls and every SetConfig and Logout it sees
// are set and read back through extra exports.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "DeviceModule.h"

namespace {

std::mutex g_lock;
LoginHandle g_nextHandle = kFirstLoginHandle;
LoginHandle g_forcedLogin = 0;
bool g_forceLogin = false;
std::map<unsigned, std::vector<unsigned char>> g_records;  // type -> current record bytes
std::map<unsigned, int> g_getResult;                        // type -> forced GetConfig result
std::string g_log;

void Log(const std::string& line) { g_log += line + "\n"; }

class IdentityTestModule : public CDeviceModule {
 public:
  LoginHandle Login(const char*, const char*, const char*, unsigned short, char* extra) override {
    std::lock_guard<std::mutex> hold(g_lock);
    if (extra) std::memcpy(extra, "XXXX", 4);  // a module may write its extra word
    const LoginHandle handle = g_forceLogin ? g_forcedLogin : g_nextHandle++;
    Log("Login " + std::to_string(handle));
    return handle;
  }
  int Logout(LoginHandle handle) override {
    std::lock_guard<std::mutex> hold(g_lock);
    Log("Logout " + std::to_string(handle));
    return 1;
  }
  int GetConfig(LoginHandle, unsigned type, void* record, unsigned size) override {
    std::lock_guard<std::mutex> hold(g_lock);
    Log("Get " + std::to_string(type));
    const auto forced = g_getResult.find(type);
    if (forced != g_getResult.end()) return forced->second;
    const auto found = g_records.find(type);
    if (found == g_records.end() || found->second.size() != size) return 0;
    std::memcpy(record, found->second.data(), size);
    return 1;
  }
  int SetConfig(LoginHandle, unsigned type, void* record, unsigned size) override {
    std::lock_guard<std::mutex> hold(g_lock);
    Log("Set " + std::to_string(type));
    const auto* bytes = static_cast<const unsigned char*>(record);
    g_records[type].assign(bytes, bytes + size);
    return 1;
  }
};

}  // namespace

extern "C" __declspec(dllexport) int __stdcall CreateModuleInstance(CDeviceModule** slot) {
  if (!slot || *slot) return 0;
  *slot = new IdentityTestModule;
  return 1;
}

// Resets everything: handles from the first again, no records, no forced results, an empty log.
extern "C" __declspec(dllexport) void TestModule_Reset() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_nextHandle = kFirstLoginHandle;
  g_forceLogin = false;
  g_records.clear();
  g_getResult.clear();
  g_log.clear();
}

// Every Login returns this value from now on.
extern "C" __declspec(dllexport) void TestModule_ForceLogin(LoginHandle result) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_forceLogin = true;
  g_forcedLogin = result;
}

extern "C" __declspec(dllexport) void TestModule_SetRecord(unsigned type, const void* record,
                                                           unsigned size) {
  std::lock_guard<std::mutex> hold(g_lock);
  const auto* bytes = static_cast<const unsigned char*>(record);
  g_records[type].assign(bytes, bytes + size);
}

// Copies the current record of type into out; 0 when there is none of that size.
extern "C" __declspec(dllexport) int TestModule_GetRecord(unsigned type, void* out, unsigned size) {
  std::lock_guard<std::mutex> hold(g_lock);
  const auto found = g_records.find(type);
  if (found == g_records.end() || found->second.size() != size) return 0;
  std::memcpy(out, found->second.data(), size);
  return 1;
}

extern "C" __declspec(dllexport) void TestModule_ForceGetResult(unsigned type, int result) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_getResult[type] = result;
}

// One line per call seen: "Login h", "Logout h", "Get type", "Set type".
extern "C" __declspec(dllexport) const char* TestModule_Log() {
  static std::string copy;
  std::lock_guard<std::mutex> hold(g_lock);
  copy = g_log;
  return copy.c_str();
}
